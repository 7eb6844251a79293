/*
 * Caches two registry switches and asks the shell to post a message when either changes. The
 * notification does not update the cache: the window must call Refresh when the message arrives.
 */
#include "lock/DisplaySettings.h"

#include "shared/LockContract.h"
#include "support/RegistryKey.h"

namespace lockveil {

namespace {

constexpr std::array<const char16_t*, 2> kValues = {travona::kShowNearestAppointmentValue,
                                                    travona::kShowWeatherValue};

// Absent, a display setting is on; present, only the value 1 is.
bool On(const support::RegistryKey& key, const char16_t* name) {
    ce::DWORD value = 1;
    key.ReadDword(name, value);
    return value == 1;
}

} // namespace

void DisplaySettings::Watch(ce::HWND window, ce::UINT message) {
    // Drops earlier registrations, so calling Watch again does not leak them.
    Close();
    for (std::size_t i = 0; i < kValues.size(); ++i) {
        ce::HREGNOTIFY handle;
        // A failed registration leaves its slot empty and Close skips it; that value is then
        // picked up only by a later Refresh.
        if (ce::RegistryNotifyWindow(ce::HKEY_CURRENT_USER, travona::kLockveilKey, kValues[i], window,
                                     message, 0, nullptr, &handle) == ce::ERROR_SUCCESS)
            m_notifications[i] = handle;
    }
}

void DisplaySettings::Close() {
    for (ce::HREGNOTIFY& handle : m_notifications) {
        if (handle)
            ce::RegistryCloseNotification(handle);
        // Emptied so that a repeated Close, as from the destructor, does nothing.
        handle = ce::HREGNOTIFY{};
    }
}

void DisplaySettings::Refresh() {
    const support::RegistryKey key(travona::kLockveilKey);
    m_showAppointment = On(key, travona::kShowNearestAppointmentValue);
    m_showWeather = On(key, travona::kShowWeatherValue);
}

} // namespace lockveil
