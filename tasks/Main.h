#pragma once
// Taskwarden, the suite's task manager and launcher: the program's entry as the device starts it.

#include "platform/kernel/Types.h"

#include <string>

namespace taskwarden {

int ProgramMain(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

} // namespace taskwarden
