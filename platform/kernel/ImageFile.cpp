/*
 * Turns a device file that stands for a program or library into the name of its built-in image.
 * Content that does not fit the one-line form gives nothing, with no error code.
 */
#include "platform/kernel/ImageFile.h"

#include <fstream>
#include <string_view>

namespace ce {

namespace {
constexpr std::string_view kMagic = "TRAVONA-IMAGE ";
constexpr std::size_t kLongestLine = 256; // an image file is one short line; anything longer is not one
}

std::optional<std::u16string> ReadImageName(const FileSystem& files, std::u16string_view devicePath) {
    const auto host = files.Resolve(devicePath, FileSystem::ResolveMode::MustExist);
    if (!host)
        return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*host, ec))
        return std::nullopt;
    std::ifstream in(*host, std::ios::binary);
    std::string line(kLongestLine, '\0');
    // A file shorter than the buffer ends the read early and sets the stream's fail state, so
    // gcount tells how many bytes are real.
    in.read(line.data(), static_cast<std::streamsize>(line.size()));
    line.resize(static_cast<std::size_t>(in.gcount()));
    if (const auto end = line.find_first_of("\r\n"); end != std::string::npos)
        line.resize(end);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    if (line.rfind(kMagic, 0) != 0 || line.size() == kMagic.size())
        return std::nullopt;
    std::u16string name;
    for (char c : std::string_view(line).substr(kMagic.size())) {
        const auto u = static_cast<unsigned char>(c);
        // Only visible ASCII passes, so a blank inside the name refuses the file; "Phone.EXE"
        // comes out as "phone.exe".
        if (u < 0x21 || u > 0x7E)
            return std::nullopt;
        name += static_cast<char16_t>(u >= 'A' && u <= 'Z' ? u + 32 : u);
    }
    return name;
}

} // namespace ce
