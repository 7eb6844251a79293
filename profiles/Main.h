#pragma once
// Profilix's entry: applies the profile the command line names, or checks the phone against it.

#include "platform/kernel/Types.h"

#include <string>

namespace profilix {

int ProgramMain(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

} // namespace profilix
