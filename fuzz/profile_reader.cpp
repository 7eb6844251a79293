// Profile files come from outside the suite. Whatever their bytes, reading one must end without
// fault, and every setting it yields must carry a value its key allows, with no volume setting while
// the file has asked for vibration or silence.

#include "profiles/ProfileParser.h"

#include "platform/kernel/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using profilix::ProfileKey;

constexpr ce::UINT kWesternCodePage = 1252;
constexpr ce::UINT kCyrillicCodePage = 1251;

int HighestValue(ProfileKey key) {
    switch (key) {
    case ProfileKey::SoundMode:
        return profilix::kSoundModeSilent;
    case ProfileKey::RingType:
        return profilix::kRingTypeCount - 1;
    case ProfileKey::SpeakerVolume:
    case ProfileKey::RingVolume:
        return profilix::kVolumeLevelMax;
    case ProfileKey::BluetoothMode:
        return profilix::kBluetoothDiscoverable;
    case ProfileKey::CellularPhone:
        return profilix::kCellularOff;
    default:
        return profilix::kAlertVibrateAndPlay;
    }
}

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// As the text stream hands lines over: CR LF read as LF, then pieces that end after a line feed or at
// the piece size, each read up to its first zero byte as the C string it arrives in.
class PieceReader {
public:
    explicit PieceReader(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                continue;
            m_text.push_back(bytes[i]);
        }
    }

    bool Next(std::string& piece) {
        if (m_at >= m_text.size())
            return false;
        const std::size_t limit = std::min(m_text.size(), m_at + profilix::kLinePieceBytes);
        std::size_t end = m_at;
        while (end < limit && m_text[end++] != '\n') {
        }
        const std::string_view raw = std::string_view(m_text).substr(m_at, end - m_at);
        piece.assign(raw.substr(0, raw.find('\0')));
        m_at = end;
        return true;
    }

private:
    std::string m_text;
    std::size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the device's code page; the rest is the file.
    const ce::UINT codePage = (data[0] & 1) ? kCyrillicCodePage : kWesternCodePage;
    PieceReader reader(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    profilix::CProfileParser parser;
    std::string piece;
    while (reader.Next(piece)) {
        Require(piece.size() <= static_cast<std::size_t>(profilix::kLinePieceBytes));
        const std::optional<profilix::ProfileSetting> setting =
            parser.ParseLine(ce::AnsiToWide(piece, codePage));
        if (!setting)
            continue;
        Require(setting->value >= 0 && setting->value <= HighestValue(setting->key));
        const bool isVolume =
            setting->key == ProfileKey::SpeakerVolume || setting->key == ProfileKey::RingVolume;
        Require(!isVolume || parser.sound_mode() == profilix::kSoundModeNormal);
        Require(setting->key != ProfileKey::CellularPhone || setting->value >= profilix::kCellularOn);
    }
    return 0;
}
