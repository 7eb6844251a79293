#pragma once
// What the item chooser hands its owner with MSG_ITEM_CHOSEN: the address of one of these in wParam
// and 1 in lParam. It lives only for the send, so the owner copies it then (CItemTypeDialog::TakeResult).

#include <string>

namespace taskwarden {

inline constexpr int kChosenProgram = 0; // a program, shortcut or file
inline constexpr int kChosenApplet = 1;  // a Control Panel applet target

struct ChooserResult {
    std::u16string displayName;
    std::u16string target;
    int typeCode = kChosenProgram;

    bool operator==(const ChooserResult&) const = default;
};

} // namespace taskwarden
