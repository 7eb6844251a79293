#pragma once
// The phone's application buttons as its shell knows them: one key per button under
// HKEY_LOCAL_MACHINE "\SOFTWARE\Microsoft\Shell\Keys", named by the button's modifier and virtual
// key in hexadecimal ("40C1" for the first), holding the button's "Icon" ("library,-id"), "Name",
// "Default" (what the button starts) and "ResetCmd" (what "Default" goes back to).

#include "platform/kernel/Types.h"

#include <optional>
#include <string>

namespace ce {
class Registry;
}

namespace travona::stock {

inline constexpr const char16_t* kShellKeysPath = u"\\SOFTWARE\\Microsoft\\Shell\\Keys";
inline constexpr ce::UINT kFirstApplicationButton = 0xC1;
inline constexpr ce::UINT kLastApplicationButton = 0xCF;

// The button's key name under kShellKeysPath: "40C1" for the first application button.
std::u16string ButtonKeyName(ce::UINT virtualKey);

// Writes the stock buttons' keys into a registry that has none under kShellKeysPath; a phone whose
// buttons were assigned keeps its assignments.
void SeedHardwareButtons(ce::Registry& registry);

// What the button starts: its key's "Default", or nothing when it has none.
std::optional<std::u16string> ButtonCommand(ce::UINT virtualKey);

} // namespace travona::stock
