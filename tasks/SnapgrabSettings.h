#pragma once
// What the Screen Capture page edits for the capture program: two prompt switches and two texts under
// the capture program's key of HKEY_CURRENT_USER, where that program reads them.

#include "platform/kernel/Types.h"

#include "shared/ScreenCaptureContract.h"

#include <cstddef>
#include <string>

namespace taskwarden {

struct SnapgrabSettings {
    // The page's edits hold at most this many characters, and so does the registry through them.
    static constexpr std::size_t kMaxTextChars = 1039;

    // 1 = on.
    ce::DWORD promptBeforeBeginning = 1;
    ce::DWORD promptWhenDone = 1;
    std::u16string saveFolder = travona::kDefaultImageSaveFolder;
    std::u16string namePrefix = travona::kDefaultNamePrefix;

    bool operator==(const SnapgrabSettings&) const = default;
};

// The longest text the page keeps: the first 1039 characters.
std::u16string CutSnapgrabText(std::u16string text);

// Reads over `settings` whatever the key holds, leaving the rest as it is. The key is only opened: a
// phone where the page was never saved keeps no empty key behind. Longer texts are cut to 1039.
void LoadSnapgrabSettings(SnapgrabSettings& settings);
// Writes all four values, making the key when it is missing. False, with nothing stored, when the key
// can be neither opened nor made; false too when a value is refused.
bool SaveSnapgrabSettings(const SnapgrabSettings& settings);

} // namespace taskwarden
