#pragma once
// Taskwarden's sounds: a key of the sound table ("success", "warning", "error") played from the
// program folder's "Sound" folder, asynchronously. A missing table, key or file plays nothing.

#include <string>
#include <string_view>

namespace taskwarden {

inline constexpr const char16_t* kSoundFolder = u"Sound\\";
inline constexpr const char16_t* kSoundTableFile = u"Sound.inf";

// `programFolder` ends in a backslash. True when a sound was started.
bool PlaySkinSound(const std::u16string& programFolder, std::u16string_view key);

} // namespace taskwarden
