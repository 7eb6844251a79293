#pragma once
// The folder of the running program's image file, against which every file of the suite is found.

#include <string>
#include <string_view>

namespace support {

// The full path of the running executable up to and including its last backslash.
std::u16string ProgramFolder();
// The folder part of a path, with its trailing backslash; empty when the path has no backslash.
std::u16string FolderOf(std::u16string_view path);

} // namespace support
