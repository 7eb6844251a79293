/*
 * Opens a profile as a text stream and runs its lines through the parser until one yields a
 * setting.
 */
#include "profiles/ProfileFile.h"

#include "shared/ProfileContract.h"

#include "platform/kernel/CodePage.h"

#include <array>
#include <cstring>

namespace profilix {

namespace {
constexpr const char16_t* kReadTextMode = u"rt";
constexpr char16_t kPathSeparator = u'\\';
} // namespace

std::optional<CProfileFile> CProfileFile::Open(const std::u16string& path) {
    ce::FILE* stream = ce::_wfopen(path.c_str(), kReadTextMode);
    if (!stream)
        return std::nullopt;
    return CProfileFile(stream);
}

std::optional<ProfileSetting> CProfileFile::Next() {
    // One byte more than a piece, because fgets keeps the last place for the terminator: 1024
    // here, so at most 1023 bytes of text.
    std::array<char, kLinePieceBytes + 1> piece{};
    // Lines without a setting are skipped here, so an empty result means the stream has ended.
    while (ce::fgets(piece.data(), static_cast<int>(piece.size()), m_stream.get())) {
        const std::u16string line = ce::AnsiToWide(std::string_view(piece.data(), std::strlen(piece.data())));
        if (std::optional<ProfileSetting> setting = m_parser.ParseLine(line))
            return setting;
    }
    return std::nullopt;
}

std::u16string CProfileFile::PathOf(const std::u16string& programFolder, const std::u16string& name) {
    return programFolder + travona::kProfilesFolder + kPathSeparator + name;
}

} // namespace profilix
