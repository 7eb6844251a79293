#pragma once
// The phone status that the lock screen shows: the counts and the signal strength that the shell
// publishes as registry values, the battery level that the power watcher reports, and the clock
// fields. Only the lock window's thread touches them.

#include "lock/LockMessages.h"
#include "shared/PhoneState.h"

#include "platform/kernel/Types.h"
#include "support/RegistryKey.h"

#include <array>

namespace lockveil {

enum class StatusValue { MissedCalls, UnreadEmail, UnreadSms, Signal };

// Where a registry-backed value lives, and the message its change notification delivers.
struct StatusSource {
    StatusValue value;
    ce::HKEY root;
    const char16_t* key;
    const char16_t* name;
    ce::UINT message;
};

// In the order of StatusValue, which is also the order the lock window registers their notifications.
inline constexpr std::array<StatusSource, 4> kStatusSources = {{
    {StatusValue::MissedCalls, ce::HKEY_CURRENT_USER, travona::phone_state::kPhoneKey,
     travona::phone_state::kMissedCallCount, LSM_MISSEDCALLS},
    {StatusValue::UnreadEmail, ce::HKEY_CURRENT_USER, travona::phone_state::kUnreadEmailKey,
     travona::phone_state::kCountValue, LSM_UNREADEMAIL},
    {StatusValue::UnreadSms, ce::HKEY_CURRENT_USER, travona::phone_state::kUnreadSmsKey,
     travona::phone_state::kCountValue, LSM_UNREADSMS},
    {StatusValue::Signal, ce::HKEY_LOCAL_MACHINE, travona::phone_state::kPhoneKey,
     travona::phone_state::kSignalStrengthRaw, LSM_SIGNAL},
}};

struct ClockFields {
    int month = 0;
    int day = 0;
    int weekday = 0; // 0 = Sunday
    int hour = 0;
    int minute = 0;
};

// What a look at the clock found: nothing new, a new minute (or hour), or a new day.
enum class ClockChange { None, Time, Day };

class StatusValues {
public:
    int value(StatusValue which) const { return m_values[Index(which)]; }
    int battery() const { return m_battery; }
    void set_battery(int percent) { m_battery = percent; }
    const ClockFields& clock() const { return m_clock; }

    // Reads the value again from the registry; one that cannot be read counts as 0.
    int Reread(StatusValue which);
    // The four registry values and the clock.
    void RefreshAll();
    // Reads the local time; when month, day, hour or minute differ from what is stored, stores them
    // with the weekday and says whether the day is another one.
    ClockChange ClockChanged();

private:
    static std::size_t Index(StatusValue which) { return static_cast<std::size_t>(which); }
    void StoreClock(const ce::SYSTEMTIME& now);

    std::array<int, 4> m_values{};
    int m_battery = 0;
    ClockFields m_clock;
    // One key object whose path is set before each read.
    support::RegistryKey m_key;
};

} // namespace lockveil
