#pragma once
// Skyfetch, the weather downloader: one update run per start.

#include "platform/kernel/Types.h"

#include <string>

namespace skyfetch {

int ProgramMain(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

} // namespace skyfetch
