#pragma once
// What the suite fixes about its screen capture program, which lives outside it: the file name it is
// started by, the registry values that Taskwarden's settings write for it, and the entry by which a
// hardware button can be given to it.

namespace travona {

// Started from Taskwarden's program folder with empty parameters; nothing waits for it.
inline constexpr const char16_t* kScreenCaptureProgram = u"Snapgrab.exe";

// HKEY_CURRENT_USER.
inline constexpr const char16_t* kScreenCaptureKey = u"Software\\Halvora\\Travona\\Taskwarden\\Screen Capture";
// REG_DWORD, 1 = on.
inline constexpr const char16_t* kPromptBeforeBeginningValue = u"Prompt before beginning";
inline constexpr const char16_t* kPromptWhenDoneValue = u"Prompt when done";
// REG_SZ.
inline constexpr const char16_t* kImageSaveFolderValue = u"DefaultImageSaveFolder";
inline constexpr const char16_t* kNamePrefixValue = u"Name prefix";
inline constexpr const char16_t* kDefaultImageSaveFolder = u"\\My Documents";
inline constexpr const char16_t* kDefaultNamePrefix = u"Capture";

// What the hard-button dialog is handed for the capture program.
inline constexpr const char16_t* kScreenCaptureButtonName = u"Screen Capture";
inline constexpr const char16_t* kScreenCaptureButtonEntry = u"ButtonApps\\Halvora Sofware\\Halvora Screen Capture\\";

} // namespace travona
