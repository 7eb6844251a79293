/*
 * Picks an item of the open pop-up menu by its text and taps it with the stylus. OpenMenuItems
 * takes a fresh snapshot of the menu by messages, and Menu searches it and injects the tap at the
 * item's place, so the menu reacts as it would to a finger. Nothing is kept between two calls.
 */
#include "device/console/MenuCommands.h"

#include "platform/kernel/CodePage.h"
#include "platform/shell/MenuPopup.h"
#include "platform/user/Screen.h"

#include <array>

namespace travona {

namespace {

constexpr int kLongestText = 256;

ConsoleResult Menu(Console& console, const Console::Args& args) {
    if (args.size() < 2)
        return Fail("menu takes the text of an item of the open pop-up menu.");
    // Rebuilds the text from separate words: `menu Send now` looks for "Send now".
    std::string wanted = args[1];
    for (std::size_t i = 2; i < args.size(); ++i)
        wanted += " " + args[i];
    const auto items = OpenMenuItems();
    if (!items)
        return Fail("No pop-up menu is open; tap a soft-key button that has one first.");
    std::string known;
    for (const OpenMenuItem& item : *items) {
        if (item.flags & ce::MF_SEPARATOR)
            continue;
        // The match is exact, including case. The first item with the text decides: if it is
        // grayed the command fails, even when a later one has the same text.
        if (item.text == wanted) {
            if (item.flags & ce::MF_GRAYED)
                return Fail("The menu item \"" + wanted + "\" is grayed and cannot be chosen.");
            // The middle of 10,20,110,40 is 60,30.
            const ce::POINT centre{(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2};
            ce::InjectStylus(console.device(), ce::StylusAction::Down, centre);
            ce::InjectStylus(console.device(), ce::StylusAction::Up, centre);
            return Ok();
        }
        known += (known.empty() ? "\"" : ", \"") + item.text + "\"";
    }
    return Fail("The open menu has no item \"" + wanted + "\"; it has " + (known.empty() ? "none" : known) + ".");
}

} // namespace

// An empty optional means no visible menu, while an empty vector means an open menu without items;
// Menu words its errors by that difference.
std::optional<std::vector<OpenMenuItem>> OpenMenuItems() {
    const ce::HWND menu = ce::FindOpenPopupMenu();
    if (!menu || !ce::IsWindowVisible(menu))
        return std::nullopt;
    std::vector<OpenMenuItem> items;
    const auto count = ce::SendMessage(menu, ce::MNM_GETITEMCOUNT, 0, 0);
    for (ce::LRESULT i = 0; i < count; ++i) {
        std::array<char16_t, kLongestText> text{};
        ce::MENUPOPUPITEM item;
        item.pszText = text.data();
        item.cchText = static_cast<int>(text.size());
        // A failed read ends the list, and the items read before it are kept.
        if (!ce::SendMessage(menu, ce::MNM_GETITEM, static_cast<ce::WPARAM>(i), reinterpret_cast<ce::LPARAM>(&item)))
            break;
        items.push_back(OpenMenuItem{ce::WideToUtf8(text.data()), item.flags, item.rect});
    }
    return items;
}

void RegisterMenuCommands(Console& console) {
    console.Register({"menu",
                      "menu TEXT\nTaps the item of the open pop-up menu whose text is TEXT, as a finger would; the "
                      "words are joined by single blanks.",
                      Menu});
}

} // namespace travona
