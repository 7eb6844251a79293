#pragma once
// Facefetch: the hidden service that exports contact pictures for the Today item and stores image
// files as contact pictures.

#include "platform/kernel/Types.h"

#include <string>

namespace facefetch {

// The command line is the requester's window handle in decimal.
int ProgramMain(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

} // namespace facefetch
