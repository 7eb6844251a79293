#pragma once
// Lockveil, the suite's lock screen: the program's entry as the device starts it.

#include "platform/kernel/Types.h"

#include <string>

namespace lockveil {

int ProgramMain(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

} // namespace lockveil
