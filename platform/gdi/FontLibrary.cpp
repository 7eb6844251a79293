/*
 * Turns a LOGFONT into a shared FontStrike. Strike reduces the request to a key of weight, slant
 * and height, then under m_lock returns the strike stored for that key or builds one from the
 * FreeType library and the bytes FileLocked supplies. Library, file and strikes are held by shared
 * pointers, so a strike that a caller still holds keeps what it draws with alive after this object
 * is gone.
 */
#include "platform/gdi/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>

namespace ce {

namespace {

constexpr const char* kRegularFile = "DejaVuSansCondensed.ttf";
constexpr const char* kBoldFile = "DejaVuSansCondensed-Bold.ttf";

std::shared_ptr<FT_LibraryRec_> OpenFreeType() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    // The deleter closes FreeType when the last holder lets go, be it this object or a strike.
    return std::shared_ptr<FT_LibraryRec_>(library, [](FT_Library l) { FT_Done_FreeType(l); });
}

std::shared_ptr<const std::vector<BYTE>> ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    auto bytes = std::make_shared<std::vector<BYTE>>(size);
    if (!in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size)))
        return nullptr;
    return bytes;
}

} // namespace

FontLibrary::FontLibrary(std::vector<std::filesystem::path> directories)
    : m_directories(std::move(directories)), m_library(OpenFreeType()) {}

std::vector<std::filesystem::path> FontLibrary::DefaultDirectories() {
    return {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
            "/usr/share/fonts/truetype", "/usr/local/share/fonts"};
}

FontStrike::Key FontLibrary::KeyOf(const LOGFONT& font) {
    FontStrike::Key key;
    key.bold = font.lfWeight >= FW_SEMIBOLD;
    key.italic = font.lfItalic != 0;
    // The sign survives the clamp because it selects em or cell height: -1000 becomes -512, 1000
    // becomes 512, and 0 becomes -12.
    key.height = font.lfHeight == 0 ? kDefaultHeight : std::clamp(font.lfHeight, -kMaxHeight, kMaxHeight);
    return key;
}

// Call with m_lock held. An engaged slot means the search was made, so a missing file costs one
// pass over the directories, not one per new strike.
std::shared_ptr<const std::vector<BYTE>> FontLibrary::FileLocked(bool bold) {
    auto& slot = bold ? m_bold : m_regular;
    if (!slot) {
        slot.emplace();
        for (const auto& dir : m_directories) {
            if (auto bytes = ReadFile(dir / (bold ? kBoldFile : kRegularFile))) {
                *slot = std::move(bytes);
                break;
            }
        }
    }
    return *slot;
}

std::shared_ptr<FontStrike> FontLibrary::Strike(const LOGFONT& font) {
    const FontStrike::Key key = KeyOf(font);
    std::lock_guard guard(m_lock);
    auto it = m_strikes.find(key);
    if (it != m_strikes.end())
        return it->second;
    // FreeType wants faces made one at a time per library; the lock sees to it.
    auto strike = std::make_shared<FontStrike>(m_library, FileLocked(key.bold), key);
    m_strikes.emplace(key, strike);
    return strike;
}

} // namespace ce
