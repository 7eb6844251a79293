#pragma once
// Screen captures and test pictures as PNG files (8-bit RGB).

#include "platform/gdi/Surface.h"

#include <filesystem>
#include <optional>

namespace ce {

bool WritePng(const Surface& surface, const std::filesystem::path& path);
// Any PNG; transparency is laid over black.
std::optional<Surface> ReadPng(const std::filesystem::path& path);

} // namespace ce
