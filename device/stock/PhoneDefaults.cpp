/*
 * Fills the user's part of the registry with the phone's stock sound and alert settings. A list of
 * key, name and value is built first, and each entry is then written only if its value is absent,
 * so settings already changed survive and seeding can be repeated.
 */
#include "device/stock/PhoneDefaults.h"

#include "shared/ProfileContract.h"

#include "platform/registry/RegistryApi.h"
#include "platform/services/phone/PhoneService.h"
#include "platform/services/sound/WaveOutService.h"

#include <cstring>
#include <string>
#include <vector>

namespace travona {

namespace {

// Taps on the screen and key presses click loudly.
constexpr ce::DWORD kStockClickVolume = 2;
// The ring volume level of the stock ring volume.
constexpr ce::DWORD kStockRingLevel = 4;
// The stock ring: an ordinary ring, repeated.
constexpr std::size_t kStockRingType = 1;
// New messages of every kind play their sound.
constexpr ce::DWORD kStockAlertOptions = 9;
constexpr ce::DWORD kStockSoundMode = 0;

// The bytes are copied as they lie in memory, so the value always holds exactly four.
ce::RegistryValue Dword(ce::DWORD value) {
    ce::RegistryValue result{ce::REG_DWORD, std::vector<ce::BYTE>(sizeof(value))};
    std::memcpy(result.data.data(), &value, sizeof(value));
    return result;
}

ce::RegistryValue String(std::u16string_view text) {
    const std::u16string terminated = std::u16string(text) + u'\0';
    ce::RegistryValue result{ce::REG_SZ, std::vector<ce::BYTE>(terminated.size() * sizeof(char16_t))};
    std::memcpy(result.data.data(), terminated.data(), result.data.size());
    return result;
}

// The key and the name are borrowed pointers and must outlive the list.
struct StockValue {
    const char16_t* key;
    const char16_t* name;
    ce::RegistryValue value;
};

void SeedValue(ce::Registry& registry, const StockValue& stock) {
    ce::HKEY key{};
    ce::DWORD disposition = 0;
    // Creating opens a key that already exists, so entries sharing a key can be seeded one after
    // another.
    if (registry.CreateKey(ce::HKEY_CURRENT_USER, stock.key, key, disposition) !=
        static_cast<ce::LONG>(ce::ERROR_SUCCESS))
        return;
    ce::RegistryValue existing;
    // Only a value reported as not found is written. Any other result, a different error included,
    // leaves the registry as it is.
    if (registry.QueryValue(key, stock.name, existing) == static_cast<ce::LONG>(ce::ERROR_FILE_NOT_FOUND))
        registry.SetValue(key, stock.name, stock.value);
    registry.CloseKey(key);
}

} // namespace

void SeedPhoneRegistry(ce::Device& device) {
    SeedPhoneRegistry(device.service<ce::Registry>());
}

void SeedPhoneRegistry(ce::Registry& registry) {
    std::vector<StockValue> values{
        {kVolumeKey, kVolumeValue, Dword(ce::WaveOutService::kStockVolume)},
        {kVolumeKey, kRingerValue, Dword(ce::PhoneService::kStockVolume)},
        {kVolumeKey, kScreenValue, Dword(kStockClickVolume)},
        {kVolumeKey, kKeyValue, Dword(kStockClickVolume)},
        {kRingCategoryKey, kInitVolValue, Dword(kStockRingLevel)},
        {kRingToneKey, kScriptValue, String(kRingScripts[kStockRingType])},
        {kShellOverridesKey, kModeValue, Dword(kStockSoundMode)},
    };
    // Every notification class has a key of its own, so the same options are listed once per
    // class.
    for (const char16_t* classKey : kNotificationClassKeys)
        values.push_back({classKey, kOptionsValue, Dword(kStockAlertOptions)});

    for (const StockValue& value : values)
        SeedValue(registry, value);
}

} // namespace travona
