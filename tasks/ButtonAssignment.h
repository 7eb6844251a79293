#pragma once
// The phone's hardware buttons as its shell records them, one key per button under HKLM
// \SOFTWARE\Microsoft\Shell\Keys with "Icon", "Name", "Default" (the program a press starts) and
// "ResetCmd" (the button's own program), and giving a button to a program and back.

#include <optional>
#include <string>
#include <vector>

namespace taskwarden {

inline constexpr const char16_t* kButtonKeysPath = u"\\SOFTWARE\\Microsoft\\Shell\\Keys";

struct ButtonRecord {
    std::u16string icon;
    std::u16string name;
    std::u16string command;
    std::u16string resetCommand;
};

// The names of the button keys, sorted without regard to case; empty when the keys cannot be read.
std::vector<std::u16string> ListButtonKeys();
// "\SOFTWARE\Microsoft\Shell\Keys\NAME".
std::u16string ButtonKeyPath(const std::u16string& keyName);
// The key's values; a missing value reads empty. Nothing when the key cannot be opened.
std::optional<ButtonRecord> ReadButton(const std::u16string& keyPath);

// Whether a press of the button starts `programPath` now.
bool ButtonStarts(const ButtonRecord& record, const std::u16string& programPath);
// Makes the button start `programPath`, showing `name` and the program's own icon. The button's own
// program stays in "ResetCmd" (written from "Default" when the key has none) and its name and icon
// in Taskwarden's settings, so Reset gives them back. False, with nothing changed, when the key
// cannot be written.
bool AssignButton(const std::u16string& keyName, const std::u16string& name, const std::u16string& programPath);
// Gives the button back what it started before (or else its "ResetCmd"), its name and its icon.
bool ResetButton(const std::u16string& keyName);

} // namespace taskwarden
