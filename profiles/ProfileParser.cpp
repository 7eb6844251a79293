/*
 * Turns one line of text into a key and a value index by looking words up in the model's tables.
 * ParseLine splits the line, ValueIndex reads the value by the key's own rule, and VolumeLevel
 * does so for percentages. The sound mode is the only state kept between lines, so lines must
 * arrive in file order.
 */
#include "profiles/ProfileParser.h"

#include "profiles/ProfileText.h"

#include <span>
#include <string>

namespace profilix {

namespace {

constexpr char16_t kSeparator = u'=';
constexpr char16_t kPercent = u'%';

std::optional<int> Lookup(std::span<const NamedValue> table, std::u16string_view word) {
    for (const NamedValue& entry : table) {
        if (ce::EqualIgnoringCase(entry.name, word))
            return entry.index;
    }
    return std::nullopt;
}

// For "\r\n" only the "\n" goes here; the "\r" left in front of it falls to the trimming in
// ParseLine.
std::u16string_view StripLineEnd(std::u16string_view line) {
    while (!line.empty() && line.back() == u'\r')
        line.remove_suffix(1);
    while (!line.empty() && line.back() == u'\n')
        line.remove_suffix(1);
    return line;
}

} // namespace

// Percent signs are dropped wherever they stand, then leading space and one sign are read. "55%"
// gives 55 and level 55 / 20 = 2; "-3" is clamped to 0, and text without digits is level 0 too.
int CProfileParser::VolumeLevel(std::u16string_view value) {
    std::u16string digits;
    for (char16_t c : value) {
        if (c != kPercent)
            digits.push_back(c);
    }
    std::u16string_view rest = digits;
    while (!rest.empty() && IsProfileSpace(rest.front()))
        rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == u'+' || rest.front() == u'-')) {
        negative = rest.front() == u'-';
        rest.remove_prefix(1);
    }
    // Past 100 every number gives the same level, so the count stops there and a long run of digits
    // cannot overflow.
    long long number = 0;
    for (char16_t c : rest) {
        if (c < u'0' || c > u'9')
            break;
        // For "250" the count goes 2, 25, 101 and stays at 101, which LevelOfPercent clamps to
        // 100, level 5.
        number = std::min<long long>(number * 10 + (c - u'0'), kVolumePercentMax + 1);
    }
    return LevelOfPercent(negative ? -number : number);
}

std::optional<int> CProfileParser::ValueIndex(ProfileKey key, std::u16string_view value) {
    if (ce::EqualIgnoringCase(value, kUnchanged))
        return std::nullopt;
    switch (key) {
    case ProfileKey::SoundMode:
        // "Normal" is not in the table; it gets its index through this fallback, as does any
        // unknown word.
        return Lookup(kSoundModeNames, value).value_or(kSoundModeNormal);
    case ProfileKey::RingType:
        return Lookup(kRingTypeNames, value);
    case ProfileKey::SpeakerVolume:
    case ProfileKey::RingVolume:
        return VolumeLevel(value);
    case ProfileKey::SmsNotifyType:
    case ProfileKey::MmsNotifyType:
    case ProfileKey::VoiceMailNotifyType:
    case ProfileKey::EmailNotifyType:
        return Lookup(kAlertNames, value).value_or(kAlertNone);
    case ProfileKey::BluetoothMode:
        return Lookup(kBluetoothNames, value).value_or(kBluetoothNone);
    case ProfileKey::CellularPhone:
        return ce::EqualIgnoringCase(value, kCellularOffName) ? kCellularOff : kCellularOn;
    }
    return std::nullopt;
}

std::optional<ProfileSetting> CProfileParser::ParseLine(std::u16string_view line) {
    line = StripLineEnd(line);
    const std::size_t separator = line.find(kSeparator);
    // A line that starts with the separator has no key.
    if (separator == std::u16string_view::npos || separator == 0)
        return std::nullopt;
    const std::optional<int> keyIndex = Lookup(kKeyNames, TrimProfileSpace(line.substr(0, separator)));
    if (!keyIndex)
        return std::nullopt;
    const auto key = static_cast<ProfileKey>(*keyIndex);
    const std::optional<int> value = ValueIndex(key, TrimProfileSpace(line.substr(separator + 1)));
    if (!value)
        return std::nullopt;
    // Stored before the volume test, so a volume line is judged by the nearest SoundMode line
    // above it. "Unchanged" has already returned and leaves the remembered mode alone.
    if (key == ProfileKey::SoundMode)
        m_soundMode = *value;
    const bool isVolume = key == ProfileKey::SpeakerVolume || key == ProfileKey::RingVolume;
    if (isVolume && m_soundMode != kSoundModeNormal)
        return std::nullopt;
    return ProfileSetting{key, *value};
}

} // namespace profilix
