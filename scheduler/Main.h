#pragma once
// Chimecart, the weather scheduler: starts the weather update and re-arms itself.

#include "platform/kernel/Types.h"

#include <string>

namespace chimecart {

int ProgramMain(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

} // namespace chimecart
