#pragma once
// The files that provisioning installs, carried inside the program at build time (cmake/EmbedFiles.cmake),
// so that `travona` provisions a phone wherever it was copied or installed.

#include <optional>
#include <string_view>

namespace travona {

// The bytes of a built-in file: "data/<path>" for a file of device/data, "generated/<name>" for a file
// made at build time (the skin's packs); nothing for any other key.
std::optional<std::string_view> FindBuiltInFile(std::string_view key);

} // namespace travona
