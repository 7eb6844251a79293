#pragma once
// The run-at-time service: a program asks to be started at a local time. Each program has at most one
// registration; a new one replaces the earlier. A due registration starts the program with the
// command line APP_RUN_AT_TIME.

#include "platform/kernel/Types.h"

namespace ce {

inline constexpr const char16_t* APP_RUN_AT_TIME = u"AppRunAtTime";

// A null time removes the program's registration.
BOOL CeRunAppAtTime(LPCWSTR appName, const SYSTEMTIME* time);

} // namespace ce
