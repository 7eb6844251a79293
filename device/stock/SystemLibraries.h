#pragma once
// The phone's libraries that programs load for what they hold: "\Windows\outres.dll" with the
// contact store's icons (10000 contacts, 10001 tasks, 10002 calendar) and "\Windows\phone.dll", the
// phone's telephony library, present on a phone with a radio.

#include "platform/kernel/Device.h"
#include "platform/kernel/Types.h"

namespace travona::stock {

inline constexpr ce::WORD kContactsIconId = 10000;
inline constexpr ce::WORD kTasksIconId = 10001;
inline constexpr ce::WORD kCalendarIconId = 10002;

void RegisterSystemLibraries(ce::Device& device);

} // namespace travona::stock
