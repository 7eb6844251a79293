/*
 * Turns a text manifest into the bytes of an image pack. BuildPack first has ReadManifest parse
 * and check the whole list, then opens, decodes and converts each listed PNG in turn and hands it
 * to one ImagePackWriter, whose bytes are the result. The first problem ends the work: nothing is
 * returned and *error names the manifest and, for a bad entry, its line. Both functions write
 * through error unchecked, so callers must pass a valid pointer.
 */
#include "device/skinart/PackManifest.h"

#include "device/skinart/ImagePackWriter.h"
#include "device/skinart/PngCodec.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <map>

namespace travona::skinart {

namespace {

// Strips the carriage return that a CRLF file can leave at the end of a line, as well as blanks;
// text made only of these yields an empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Where(const std::filesystem::path& manifest, int line) {
    return manifest.string() + " line " + std::to_string(line) + ": ";
}

} // namespace

std::optional<std::vector<ManifestEntry>> ReadManifest(const std::filesystem::path& manifest,
                                                       std::string* error) {
    std::ifstream in(manifest);
    if (!in) {
        *error = "cannot open the manifest " + manifest.string() + ".";
        return std::nullopt;
    }
    std::vector<ManifestEntry> entries;
    std::map<std::int32_t, int> seen;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // The id ends at the first blank and the rest is the file, so file names may hold spaces:
        // "7 my icon.png" gives "7" and "my icon.png".
        const auto gap = line.find_first_of(" \t");
        const std::string idText = line.substr(0, gap);
        const std::string file = gap == std::string::npos ? std::string() : Trim(line.substr(gap));
        std::int32_t id = 0;
        const auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        // from_chars alone would accept "12x" as 12, so the end must be reached too; a number too
        // large for 32 bits fails through ec.
        if (ec != std::errc() || end != idText.data() + idText.size() || id < 0 || file.empty()) {
            *error = Where(manifest, number) + "expected an image id (0 or more) and a PNG file.";
            return std::nullopt;
        }
        // Compared as numbers, so "07" repeats "7".
        if (const auto it = seen.find(id); it != seen.end()) {
            *error = Where(manifest, number) + "image id " + idText + " is already given on line " +
                     std::to_string(it->second) + ".";
            return std::nullopt;
        }
        seen.emplace(id, number);
        entries.push_back({id, manifest.parent_path() / file, number});
    }
    return entries;
}

std::optional<std::vector<std::uint8_t>> BuildPack(const std::filesystem::path& manifest,
                                                   std::string* error) {
    const auto entries = ReadManifest(manifest, error);
    if (!entries)
        return std::nullopt;
    ImagePackWriter writer;
    for (const ManifestEntry& entry : *entries) {
        std::ifstream in(entry.file, std::ios::binary);
        if (!in) {
            *error = Where(manifest, entry.line) + "cannot open " + entry.file.string() + ".";
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        std::string reason;
        const auto image = DecodePng(bytes, &reason);
        if (!image) {
            *error = Where(manifest, entry.line) + entry.file.string() + " is not a readable PNG (" + reason +
                     ").";
            return std::nullopt;
        }
        // bytes can be given away here because DecodePng has already copied the pixels out of it.
        auto picture = MakePackPicture(entry.id, *image, std::move(bytes), &reason);
        if (!picture) {
            *error = Where(manifest, entry.line) + entry.file.string() + ": " + reason + ".";
            return std::nullopt;
        }
        writer.Add(std::move(*picture));
    }
    return writer.Bytes();
}

} // namespace travona::skinart
