#pragma once
// Where the phone's shell publishes its state values: the unread and missed counts and the raw signal
// strength. The lock screen reads them and the emulator's console sets them.

namespace travona::phone_state {

inline constexpr const char16_t* kPhoneKey = u"System\\State\\Phone"; // HKCU for calls, HKLM for the signal
inline constexpr const char16_t* kMissedCallCount = u"Missed Call Count";
inline constexpr const char16_t* kSignalStrengthRaw = u"Signal Strength Raw";
inline constexpr const char16_t* kUnreadEmailKey = u"System\\State\\Messages\\TotalEmail\\Unread";
inline constexpr const char16_t* kUnreadSmsKey = u"System\\State\\Messages\\SMS\\Unread";
inline constexpr const char16_t* kCountValue = u"Count";

} // namespace travona::phone_state
