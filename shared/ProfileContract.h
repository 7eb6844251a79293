#pragma once
// What Profilix shares with the Today item, the shell's taskbar and the phone's own settings: its
// command line, its answer message, the taskbar's sound-mode message, the profile folder, and the
// phone's volume, sound and notification keys that the Control Panel and the shell keep.

#include "platform/user/User.h"

#include <array>

namespace travona {

inline constexpr const char16_t* kProfilixExe = u"Profilix.exe";

// A command line that begins with this asks for a check of the profile named after it.
inline constexpr char16_t kCheckPrefix = u'#';

// Profile files lie in this subfolder of Profilix's own folder.
inline constexpr const char16_t* kProfilesFolder = u"profiles";

// Profilix answers the Today item with this message, always posted.
inline constexpr ce::UINT kProfileResultMessage = ce::WM_USER + 107;
inline constexpr ce::WPARAM kProfileApplied = 1; // lParam kProfileResultOk
inline constexpr ce::WPARAM kProfileChecked = 0; // lParam kProfileResultOk (matches) or kProfileResultDiffers
inline constexpr ce::LPARAM kProfileResultOk = 0;
inline constexpr ce::LPARAM kProfileResultDiffers = 1;

// The shell's taskbar learns the new sound mode (lParam) through its private message.
inline constexpr const char16_t* kTaskbarClass = u"HHTaskBar";
inline constexpr const char16_t* kTaskbarTitle = u"";
inline constexpr ce::UINT kTaskbarSoundModeMessage = ce::WM_APP;
inline constexpr ce::WPARAM kTaskbarSoundModeCode = 523;

// The phone's sound settings, all under HKEY_CURRENT_USER.
inline constexpr const char16_t* kVolumeKey = u"ControlPanel\\Volume";
inline constexpr const char16_t* kVolumeValue = u"Volume"; // wave output, a device volume
inline constexpr const char16_t* kRingerValue = u"Ringer"; // ring, a device volume
inline constexpr const char16_t* kScreenValue = u"Screen";
inline constexpr const char16_t* kKeyValue = u"Key";

inline constexpr const char16_t* kRingCategoryKey = u"ControlPanel\\SoundCategories\\Ring";
inline constexpr const char16_t* kInitVolValue = u"InitVol"; // ring volume level 0..5

inline constexpr const char16_t* kShellOverridesKey = u"ControlPanel\\Notifications\\ShellOverrides";
inline constexpr const char16_t* kModeValue = u"Mode"; // 0 normal, 1 vibration, 2 silent
inline constexpr const char16_t* kSavedScreenValue = u"SavedScreen";
inline constexpr const char16_t* kSavedKeyValue = u"SavedKey";
inline constexpr const char16_t* kSavedRingerValue = u"SavedRingerVolume";
inline constexpr const char16_t* kSavedVolumeValue = u"SavedVolume";

inline constexpr const char16_t* kRingToneKey = u"ControlPanel\\Sounds\\RingTone0";
inline constexpr const char16_t* kScriptValue = u"Script";

// The ring scripts by ring type, in the order profiles number the ring types.
inline constexpr std::array<const char16_t*, 8> kRingScripts{
    u"a", u"apw3r", u"p", u"c50apw3c150r", u"av3w3r", u"v3w3apw3r", u"av0pw3r", u"v1w1v1w1v1w1c50apw3c150r",
};

// The alert of a notification class is its "Options" value; SMS, MMS, voice mail and e-mail in this order.
inline constexpr std::array<const char16_t*, 4> kNotificationClassKeys{
    u"ControlPanel\\Notifications\\{A877D65B-239C-47a7-9304-0D347F580408}",
    u"ControlPanel\\Notifications\\{C3465585-39EF-4c9b-B2A3-5558BF27BFB0}",
    u"ControlPanel\\Notifications\\{A877D661-239C-47a7-9304-0D347F580408}",
    u"ControlPanel\\Notifications\\{A877D65A-239C-47a7-9304-0D347F580408}",
};
// Its values: 8 off, 9 play sound, 10 vibrate, 11 vibrate and play.
inline constexpr const char16_t* kOptionsValue = u"Options";

} // namespace travona
