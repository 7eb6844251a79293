// Fuzzes the skin text file reader: line splitting, key and marker lookups, rectangle conversion and
// the screen-section rule of the skin index.

#include "support/SettingsFile.h"
#include "support/SkinFiles.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    support::SettingsFile file;
    file.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int i = 0; i < file.line_count(); ++i)
        if (file.line(i).size() > support::SettingsFile::kLinePieceBytes)
            __builtin_trap();
    constexpr ce::RECT kFallback{-1000, -1000, -1002, -1002};
    for (const char16_t* key : {u"BACKGRND", u"SLIDEBAR", u"Settings", u"", u"a=b"}) {
        file.ReadRect(key, kFallback);
        file.FindValue(key, static_cast<int>(size % 7) - 2);
    }
    support::FindSkinValue(file, u"Settings", 480, 800);
    support::FindSkinValue(file, u"Weather", 240, 320);
    return 0;
}
