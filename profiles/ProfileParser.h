#pragma once
// Turns the lines of a profile file into settings, one line at a time, so that each setting can be
// applied or checked before the next line is read. The parser remembers the sound mode of the last
// "SoundMode" line, because volume lines only count while the phone is meant to be in normal mode.

#include "profiles/ProfileModel.h"

#include <optional>
#include <string_view>

namespace profilix {

class CProfileParser {
public:
    // One line as read (line ends may still be on it). Nothing comes back for a line that is not a
    // setting, names an unknown key, says "Unchanged", or is a volume that the sound mode overrides.
    std::optional<ProfileSetting> ParseLine(std::u16string_view line);

    int sound_mode() const { return m_soundMode; }

    // The value index of one word for a key, as both applying and checking read it; nothing for
    // "Unchanged" and for a ring type outside the list, which leave the setting as it is.
    static std::optional<int> ValueIndex(ProfileKey key, std::u16string_view value);
    // A volume percentage as the file writes it ("55", "55%", "-3") read as a level 0..5.
    static int VolumeLevel(std::u16string_view value);

private:
    int m_soundMode = kSoundModeNormal;
};

} // namespace profilix
