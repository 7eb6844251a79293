#pragma once
// The pack tool's manifest: one picture per line, "ID FILE", the file relative to the manifest's
// folder. Blank lines and lines starting with '#' are skipped.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace travona::skinart {

struct ManifestEntry {
    std::int32_t id = 0;
    std::filesystem::path file;
    int line = 0;
};

// Nothing, with one sentence in *error, when the manifest cannot be read or a line is malformed.
std::optional<std::vector<ManifestEntry>> ReadManifest(const std::filesystem::path& manifest,
                                                       std::string* error);

// The pack file for every picture the manifest names, in manifest order.
std::optional<std::vector<std::uint8_t>> BuildPack(const std::filesystem::path& manifest, std::string* error);

} // namespace travona::skinart
