#pragma once
// The phone's libraries that programs load for what they hold: "\Windows\outres.dll" with the
// contact store's icons (10000 contacts, 10001 tasks, 10002 calendar) and "\Windows\phone.dll", the
// phone's telephony library, present on a phone with a radio, and "\Windows\shellres.dll", the shell's
// pictures (8201 messaging, 8202 the browser, 8203 the media player, 8209 a program of no icon).

#include "platform/kernel/Device.h"
#include "platform/kernel/Types.h"

namespace travona::stock {

inline constexpr ce::WORD kContactsIconId = 10000;
inline constexpr ce::WORD kTasksIconId = 10001;
inline constexpr ce::WORD kCalendarIconId = 10002;
inline constexpr ce::WORD kShellMessagingIconId = 8201;
inline constexpr ce::WORD kShellBrowserIconId = 8202;
inline constexpr ce::WORD kShellMediaIconId = 8203;
inline constexpr ce::WORD kShellProgramIconId = 8209;

void RegisterSystemLibraries(ce::Device& device);

} // namespace travona::stock
