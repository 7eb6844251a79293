/*
 * Carries out the pack command, which builds an image pack from a manifest or lists the entries of
 * an existing one. RunPackCommand chooses between them by the first argument and the exact number
 * of arguments. Results go to out and complaints to err; the exit code is 0 for success, 1 when
 * the work fails and 2 for wrong usage.
 */
#include "device/tools/PackCommand.h"

#include "device/skinart/PackManifest.h"
#include "support/ImagePackReader.h"
#include "support/MemoryPackSource.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

namespace travona {

namespace {

constexpr int kExitUsage = 2;
constexpr std::size_t kPngSignatureBytes = 8;
// After the 8 signature bytes a PNG has the IHDR chunk's 4-byte length and 4-byte type, so the
// width is at 16, the height at 20, and both end at 24.
constexpr std::size_t kIhdrWidthAt = 16;
constexpr std::size_t kIhdrEnd = 24;

constexpr const char* kUsage =
    "usage: travona pack build MANIFEST OUT.pak\n"
    "       travona pack list FILE.pak\n"
    "A manifest lists one picture per line: an image id and a PNG file, relative to the manifest.\n"
    "An RGBA PNG gives its alpha channel as the entry's mask; an RGB PNG has none.\n";

// The bytes 00 00 01 40 give 320. Four bytes must exist from the given position on; each is
// widened before shifting so that a high top byte cannot run into the sign of an int.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

// The size a PNG's header gives, without decoding it.
std::string PictureSize(support::PackSource& pack, const support::PackEntry& entry) {
    std::vector<std::uint8_t> head(kIhdrEnd);
    static constexpr std::uint8_t kSignature[kPngSignatureBytes] = {0x89, 'P',  'N',  'G',
                                                                    '\r', '\n', 0x1A, '\n'};
    // The size is tested first, since a shorter entry would have the read run on into whatever
    // follows it in the pack. Any failure gives a placeholder, so one bad picture does not stop
    // the listing.
    if (entry.png_size < kIhdrEnd || !pack.ReadAt(entry.png_offset, head) ||
        !std::equal(std::begin(kSignature), std::end(kSignature), head.begin()))
        return "?x?";
    return std::to_string(BigEndian(head, kIhdrWidthAt)) + "x" +
           std::to_string(BigEndian(head, kIhdrWidthAt + 4));
}

int Build(const std::string& manifest, const std::string& output, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto pack = skinart::BuildPack(manifest, &error);
    if (!pack) {
        err << "travona pack: " << error << "\n";
        return 1;
    }
    // Binary mode keeps newline translation from altering the pack's bytes.
    std::ofstream file(output, std::ios::binary);
    file.write(reinterpret_cast<const char*>(pack->data()), static_cast<std::streamsize>(pack->size()));
    // Closing flushes what is still buffered, so the test after it catches a late write error as
    // well as a failed open.
    file.close();
    if (!file) {
        err << "travona pack: cannot write " << output << ".\n";
        return 1;
    }
    const auto entries = skinart::ReadManifest(manifest, &error);
    out << "wrote " << output << ": " << entries->size() << " pictures, " << pack->size() << " bytes\n";
    return 0;
}

int List(const std::string& path, std::ostream& out, std::ostream& err) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << "travona pack: cannot open " << path << ".\n";
        return 1;
    }
    // The extra parentheses keep this from being parsed as a function declaration. The vector is
    // declared before the source and the reader, so it outlives both.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    support::MemoryPackSource source(bytes);
    support::ImagePackReader pack(source);
    if (!pack.valid()) {
        err << "travona pack: " << path << " is too short to be an image pack.\n";
        return 1;
    }
    // An empty result ends the listing; a valid pack without entries prints nothing and still
    // succeeds.
    while (const auto entry = pack.Next()) {
        out << "id " << entry->id << ": " << PictureSize(source, *entry) << ", mask "
            << (entry->has_mask ? "yes" : "no") << ", png at " << entry->png_offset << " (" << entry->png_size
            << " bytes)";
        if (entry->has_mask)
            out << ", mask at " << entry->mask_offset << " (" << entry->mask_size << " bytes)";
        out << "\n";
    }
    return 0;
}

} // namespace

int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        out << kUsage;
        return 0;
    }
    // Counts are matched exactly, so a missing or surplus argument leads to the usage text on err.
    if (args.size() == 3 && args[0] == "build")
        return Build(args[1], args[2], out, err);
    if (args.size() == 2 && args[0] == "list")
        return List(args[1], out, err);
    err << kUsage;
    return kExitUsage;
}

} // namespace travona
