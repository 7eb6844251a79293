/*
 * Builds the Home view's items by appending to the caller's vector, first the program's own and
 * then one for each entry of the home list, in file order. The type code decides the kind, and the
 * kind decides both the tap and where the icon comes from. The rectangles are left empty here.
 */
#include "tasks/HomeContent.h"

#include "tasks/HomeList.h"
#include "tasks/ItemIcons.h"

#include "platform/kernel/Kernel.h"

#include <array>

namespace taskwarden {

namespace {

constexpr int kIconUnits = 32;
constexpr const char16_t* kOwnName = u"Taskwarden";

ItemKind KindOf(const HomeEntry& entry) {
    if (!entry.typeCode)
        return ItemKind::Nothing;
    switch (static_cast<HomeType>(*entry.typeCode)) {
    case HomeType::Program:
        return ItemKind::Program;
    case HomeType::Applet:
        return ItemKind::Applet;
    case HomeType::Contacts:
        return ItemKind::Contacts;
    case HomeType::Calendar:
        return ItemKind::Calendar;
    case HomeType::Tasks:
        return ItemKind::PimTasks;
    }
    // Reached by a code that matches none of the types above; such an item acts like the first
    // one, whereas a missing code gives Nothing.
    return ItemKind::ShowTasks;
}

IconImage IconOf(const HomeEntry& entry, ItemKind kind, int size, ce::HDC screen) {
    switch (kind) {
    case ItemKind::Applet:
        return AppletIcon(entry.target, ce::HWND{}, size, screen);
    case ItemKind::Contacts:
        return IconImage(ResolveItemIcon(u"Contact", ShellIcon::Large), size, size, screen);
    case ItemKind::Calendar:
        return IconImage(ResolveItemIcon(u"Calendar", ShellIcon::Large), size, size, screen);
    case ItemKind::PimTasks:
        return IconImage(ResolveItemIcon(u"Tasks", ShellIcon::Large), size, size, screen);
    case ItemKind::Program:
        return IconImage(ResolveItemIcon(entry.target, ShellIcon::Large), size, size, screen);
    // Nothing and ShowTasks get an empty icon; the program's own item does not pass through here.
    default:
        return {};
    }
}

} // namespace

void LoadHomeItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HDC screen) {
    const int size = skin.S(kIconUnits);
    std::array<char16_t, 260> self{};
    ce::GetModuleFileName(ce::HMODULE{}, self.data(), static_cast<ce::DWORD>(self.size()));
    GridItem own;
    own.name = kOwnName;
    own.target = self.data();
    own.kind = ItemKind::ShowTasks;
    own.icon = IconImage(ResolveItemIcon(own.target, ShellIcon::Large), size, size, screen);
    items.push_back(std::move(own));

    std::optional<HomeList> list = ReadHomeList(skin.program_folder());
    // Only a list that could not be read is replaced; one read as empty stays empty. The items are
    // built from memory, so they appear even if the write fails.
    if (!list) {
        list = DefaultHomeList();
        WriteHomeList(skin.program_folder(), *list);
    }
    for (const HomeEntry& entry : *list) {
        GridItem item;
        item.name = entry.name;
        item.target = entry.target;
        // The item holds 0 for a missing code, so the kind is taken from the entry, where missing
        // and 0 still differ.
        item.typeCode = entry.typeCode.value_or(0);
        item.kind = KindOf(entry);
        item.icon = IconOf(entry, item.kind, size, screen);
        items.push_back(std::move(item));
    }
}

} // namespace taskwarden
