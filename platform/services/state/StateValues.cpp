/*
 * Publishes DWORD values under HKEY_LOCAL_MACHINE and reads them back. PublishState creates the
 * key if needed and compares before it writes, so watchers are not notified of a value that stayed
 * the same; PublishedState only opens the key and falls back when there is nothing usable.
 */
#include "platform/services/state/StateValues.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryApi.h"

#include <cstring>
#include <optional>

namespace ce {

namespace {

// A value that is absent, of another type or of the wrong size reads as nothing. That differs from
// every DWORD, so PublishState writes even a first 0.
std::optional<DWORD> Read(Registry& registry, HKEY key, const char16_t* name) {
    RegistryValue value;
    if (registry.QueryValue(key, name, value) != static_cast<LONG>(ERROR_SUCCESS) || value.type != REG_DWORD ||
        value.data.size() != sizeof(DWORD))
        return std::nullopt;
    DWORD result = 0;
    // Copied, as the byte buffer does not promise the alignment of a DWORD.
    std::memcpy(&result, value.data.data(), sizeof result);
    return result;
}

} // namespace

void PublishState(Device& device, const char16_t* key, const char16_t* name, DWORD value) {
    // A write notifies its watchers on the writing thread, which must be the device's to reach them.
    std::optional<Device::HostScope> scope;
    if (!OnDeviceThread())
        scope.emplace(device);
    auto& registry = device.service<Registry>();
    HKEY opened{};
    DWORD disposition = 0;
    if (registry.CreateKey(HKEY_LOCAL_MACHINE, key, opened, disposition) != static_cast<LONG>(ERROR_SUCCESS))
        return;
    // Every write is a synchronous disk write; a value that stays the same costs only the read.
    if (Read(registry, opened, name) != value) {
        RegistryValue data{REG_DWORD, std::vector<BYTE>(sizeof value)};
        std::memcpy(data.data.data(), &value, sizeof value);
        registry.SetValue(opened, name, data);
    }
    registry.CloseKey(opened);
}

// These are two separate writes, so a watcher of the percentage can run before the charger value
// is updated.
void PublishPowerState(Device& device, int batteryPercent, bool acLine) {
    PublishState(device, kBatteryStateKey, kBatteryPercentValue, static_cast<DWORD>(batteryPercent));
    PublishState(device, kBatteryStateKey, kAcLineValue, acLine ? 1 : 0);
}

DWORD PublishedState(Device& device, const char16_t* key, const char16_t* name, DWORD fallback) {
    auto& registry = device.service<Registry>();
    HKEY opened{};
    // Opened rather than created, so that asking for a state leaves no empty key behind.
    if (registry.OpenKey(HKEY_LOCAL_MACHINE, key, opened) != static_cast<LONG>(ERROR_SUCCESS))
        return fallback;
    const std::optional<DWORD> value = Read(registry, opened, name);
    registry.CloseKey(opened);
    return value.value_or(fallback);
}

} // namespace ce
