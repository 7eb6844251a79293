#pragma once
// One icon of a grid view: its label, the cells it is drawn in, what a tap does and its icon.

#include "tasks/skin/IconImage.h"

#include "platform/kernel/Types.h"

#include <string>

namespace taskwarden {

// What a tap on the item does.
enum class ItemKind : int {
    ShowTasks = 0,   // the Home view's first item
    Program = 1,     // a program, shortcut or file
    Folder = 2,      // opens File Explorer on it
    Calendar = 3,
    Contacts = 4,
    PimTasks = 5,
    Applet = 6,
    RunningTask = 7, // closes the window
    Nothing = 8,     // a home line that says nothing to do
};

struct GridItem {
    std::u16string name;
    ce::RECT iconRect{};
    ce::RECT labelRect{};
    std::u16string target;
    ItemKind kind = ItemKind::Nothing;
    ce::HWND window;
    int typeCode = 0;
    IconImage icon;

    void Release() {
        icon.Release();
        iconRect = {};
        labelRect = {};
    }
};

} // namespace taskwarden
