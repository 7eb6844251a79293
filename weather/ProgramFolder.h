#pragma once
// The folder of the running executable, with its trailing backslash: Skyfetch finds its city list, its
// downloads and its data files there.

#include <string>

namespace skyfetch {

std::u16string ProgramFolder();

} // namespace skyfetch
