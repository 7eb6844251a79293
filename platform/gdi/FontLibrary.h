#pragma once
// The fonts of one device: the FreeType library, the font files, read once, and one strike per face
// and size asked for, kept for the life of the device so that the glyphs drawn stay cached however
// often programs create and delete their fonts. Every face (the phone's "Tahoma" and any other name)
// is drawn as DejaVu Sans Condensed, regular or bold. A missing font file is not an error: text is then
// measured but not drawn.

#include "platform/gdi/FontStrike.h"
#include "platform/gdi/Gdi.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace ce {

class FontLibrary {
public:
    // The size a height of 0 stands for.
    static constexpr LONG kDefaultHeight = -12;
    static constexpr LONG kMaxHeight = 512;

    explicit FontLibrary(std::vector<std::filesystem::path> directories = DefaultDirectories());
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Where the DejaVu fonts are looked for, in this order.
    static std::vector<std::filesystem::path> DefaultDirectories();
    static FontStrike::Key KeyOf(const LOGFONT& font);

    std::shared_ptr<FontStrike> Strike(const LOGFONT& font);

private:
    std::shared_ptr<const std::vector<BYTE>> FileLocked(bool bold);

    std::vector<std::filesystem::path> m_directories;
    std::mutex m_lock;
    std::shared_ptr<FT_LibraryRec_> m_library;
    std::optional<std::shared_ptr<const std::vector<BYTE>>> m_regular; // null inside: looked for, not found
    std::optional<std::shared_ptr<const std::vector<BYTE>>> m_bold;
    std::map<FontStrike::Key, std::shared_ptr<FontStrike>> m_strikes;
};

} // namespace ce
