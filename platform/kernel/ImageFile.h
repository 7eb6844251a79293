#pragma once
// Image files: an executable or library in the device file system is one line,
// "TRAVONA-IMAGE <name>", naming a built-in image. Libraries and resources look their image up by it.

#include "platform/kernel/FileSystem.h"

#include <optional>
#include <string>

namespace ce {

// The image name of the file at `devicePath` (lower-cased), or nothing when it is missing, a folder
// or not an image file.
std::optional<std::u16string> ReadImageName(const FileSystem& files, std::u16string_view devicePath);

} // namespace ce
