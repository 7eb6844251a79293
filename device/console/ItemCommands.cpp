/*
 * Lists what a control shows, with screen rectangles that a script can feed to `tap`. Items
 * resolves its argument to a window, reads the window's class and looks it up in kListers; the
 * lister found there questions the control by messages and returns its items in order. Items then
 * numbers and prints them. The listers share one contract: the text is cut to its real length and
 * the rectangle is in screen coordinates. A new kind of control needs a lister and a row in the
 * table, which also feeds the error text.
 */
#include "device/console/ItemCommands.h"

#include "device/console/WindowSelector.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/Strings.h"
#include "platform/shell/MenuBar.h"
#include "platform/shell/MenuPopup.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/CommonControls.h"
#include "platform/user/StandardControls.h"
#include "platform/user/User.h"

#include <array>
#include <sstream>
#include <string_view>

namespace travona {

namespace {

// An empty HWND as the target stands for the screen. Mapping both corners moves the rectangle and
// keeps its size: in a window whose client area starts at 10,50, the rectangle 0,0,100,20 becomes
// 10,50,110,70.
ce::RECT ToScreen(ce::HWND window, ce::RECT rect) {
    ce::POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ce::MapWindowPoints(window, ce::HWND{}, corners, 2);
    return ce::RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

std::vector<ListedItem> ListViewItems(ce::HWND window) {
    std::vector<ListedItem> items;
    const int count = static_cast<int>(ce::SendMessage(window, ce::LVM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        // The control writes into this string's own buffer through pszText, so the string must not
        // be resized or moved until the message has returned.
        std::u16string text(512, u'\0');
        ce::LVITEM item;
        item.mask = ce::LVIF_TEXT;
        item.iItem = index;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        const auto length = ce::SendMessage(window, ce::LVM_GETITEMTEXT, static_cast<ce::WPARAM>(index),
                                            reinterpret_cast<ce::LPARAM>(&item));
        // The message returns the number of characters copied; a negative result counts as none
        // and leaves an empty text.
        text.resize(static_cast<std::size_t>(std::max<ce::LRESULT>(0, length)));
        // LVM_GETITEMRECT reads which part of the item is wanted from the left field and then
        // overwrites the structure with the answer, so the field must be set anew for each item.
        ce::RECT rect{ce::LVIR_BOUNDS, 0, 0, 0};
        if (!ce::SendMessage(window, ce::LVM_GETITEMRECT, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&rect)))
            continue;
        items.push_back(ListedItem{std::move(text), ToScreen(window, rect)});
    }
    return items;
}

// The items not hidden under a collapsed parent, depth-first, each with its label's rectangle (a tap
// there selects the item; the expand button lies to its left).
std::vector<ListedItem> TreeViewItems(ce::HWND window) {
    std::vector<ListedItem> items;
    // Item handles travel as 32-bit numbers here, and zero means there is no such item, which ends
    // the loop and also covers an empty tree.
    auto item = static_cast<std::uint32_t>(ce::SendMessage(window, ce::TVM_GETNEXTITEM, ce::TVGN_ROOT, 0));
    while (item) {
        std::u16string text(512, u'\0');
        ce::TVITEM query;
        query.mask = ce::TVIF_TEXT;
        query.hItem = ce::HTREEITEM{item};
        query.pszText = text.data();
        query.cchTextMax = static_cast<int>(text.size());
        // The reply tells only success, not a length, so the text is cut at its first terminator.
        // An item whose text can't be read is still listed, with an empty text, because it can
        // still be tapped.
        if (ce::SendMessage(window, ce::TVM_GETITEM, 0, reinterpret_cast<ce::LPARAM>(&query)))
            text.resize(std::u16string_view(text.c_str()).size());
        else
            text.clear();
        // The message takes the item's handle in the rectangle's first field and replaces it with
        // the result. TRUE asks for the label alone instead of the whole row.
        ce::RECT rect{static_cast<ce::LONG>(item), 0, 0, 0};
        if (ce::SendMessage(window, ce::TVM_GETITEMRECT, ce::TRUE, reinterpret_cast<ce::LPARAM>(&rect)))
            items.push_back(ListedItem{std::move(text), ToScreen(window, rect)});
        // This step runs whether or not the item was listed; skipping it after a failed rectangle
        // would ask about the same item forever.
        item = static_cast<std::uint32_t>(
            ce::SendMessage(window, ce::TVM_GETNEXTITEM, ce::TVGN_NEXTVISIBLE, static_cast<ce::LPARAM>(item)));
    }
    return items;
}

std::vector<ListedItem> DropDownItems(ce::HWND window) {
    std::vector<ListedItem> items;
    const int count = static_cast<int>(ce::SendMessage(window, ce::LB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        const auto length = ce::SendMessage(window, ce::LB_GETTEXTLEN, static_cast<ce::WPARAM>(index), 0);
        // LB_GETTEXT is given no buffer size, so the buffer must be made from LB_GETTEXTLEN plus
        // one for the terminator. For "Home" the length is 4, the buffer 5 and the final size 4
        // again. An error length of -1 still leaves room for one character.
        std::u16string text(static_cast<std::size_t>(std::max<ce::LRESULT>(0, length)) + 1, u'\0');
        const auto copied = ce::SendMessage(window, ce::LB_GETTEXT, static_cast<ce::WPARAM>(index),
                                            reinterpret_cast<ce::LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::max<ce::LRESULT>(0, copied)));
        ce::RECT rect{};
        // List box messages report failure as LB_ERR, not as zero, hence the explicit comparison.
        if (ce::SendMessage(window, ce::LB_GETITEMRECT, static_cast<ce::WPARAM>(index),
                            reinterpret_cast<ce::LPARAM>(&rect)) == ce::LB_ERR)
            continue;
        items.push_back(ListedItem{std::move(text), ToScreen(window, rect)});
    }
    return items;
}

std::vector<ListedItem> TabItems(ce::HWND window) {
    std::vector<ListedItem> items;
    const int count = static_cast<int>(ce::SendMessage(window, ce::TCM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        std::u16string text(512, u'\0');
        ce::TCITEM item;
        item.mask = ce::TCIF_TEXT;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        ce::RECT rect{};
        // The text is asked for first and the rectangle only if that worked; a tab that fails
        // either is left out.
        if (!ce::SendMessage(window, ce::TCM_GETITEM, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&item)) ||
            !ce::SendMessage(window, ce::TCM_GETITEMRECT, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&rect)))
            continue;
        text.resize(std::u16string_view(text.c_str()).size());
        items.push_back(ListedItem{std::move(text), ToScreen(window, rect)});
    }
    return items;
}

// The soft-key bar's buttons, left to right; the bar or its toolbar may be named.
std::vector<ListedItem> MenuBarItems(ce::HWND window) {
    std::vector<ListedItem> items;
    char16_t name[64] = {};
    ce::GetClassName(window, name, static_cast<int>(std::size(name)));
    // The button messages go to the window that was named, but the rectangles are relative to the
    // toolbar. When the bar was named, its first child is therefore taken as the origin for
    // ToScreen.
    const ce::HWND toolbar = ce::EqualIgnoringCase(std::u16string_view(name), ce::kToolbarClass)
                                 ? window
                                 : ce::GetWindow(window, ce::GW_CHILD);
    const int count = static_cast<int>(ce::SendMessage(window, ce::TB_BUTTONCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        ce::TBBUTTON button;
        ce::RECT rect{};
        if (!ce::SendMessage(window, ce::TB_GETBUTTON, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&button)) ||
            !ce::SendMessage(window, ce::TB_GETITEMRECT, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&rect)))
            continue;
        std::u16string text(256, u'\0');
        ce::TBBUTTONINFO info;
        // TBIF_BYINDEX makes the message read its parameter as a position; without it the number
        // would be taken for a command identifier.
        info.dwMask = ce::TBIF_TEXT | ce::TBIF_BYINDEX;
        info.pszText = text.data();
        info.cchText = static_cast<int>(text.size());
        // The result isn't needed: the buffer starts out zeroed, so a button for which no text is
        // written is listed with an empty one.
        ce::SendMessage(window, ce::TB_GETBUTTONINFO, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&info));
        text.resize(std::u16string_view(text.c_str()).size());
        items.push_back(ListedItem{std::move(text), ToScreen(toolbar, rect)});
    }
    return items;
}

// The open pop-up menu's items that a tap can reach; separators are left out.
std::vector<ListedItem> PopupMenuItems(ce::HWND window) {
    std::vector<ListedItem> items;
    const int count = static_cast<int>(ce::SendMessage(window, ce::MNM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        std::u16string text(256, u'\0');
        ce::MENUPOPUPITEM item;
        item.pszText = text.data();
        item.cchText = static_cast<int>(text.size());
        if (!ce::SendMessage(window, ce::MNM_GETITEM, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&item)) ||
            (item.flags & ce::MF_SEPARATOR))
            continue;
        text.resize(std::u16string_view(text.c_str()).size());
        // The rectangle goes in as the menu gives it, without ToScreen; Menu in MenuCommands.cpp
        // likewise taps it directly as a screen position.
        items.push_back(ListedItem{std::move(text), item.rect});
    }
    return items;
}

// Pairs a window class with the function that can question it. A lister must be given only windows
// of its class, since the messages it sends have a meaning there alone.
struct ListerEntry {
    std::u16string_view window_class;
    ItemLister lister;
};

// One lister per window class that has items a script may tap.
constexpr std::array kListers = {
    ListerEntry{ce::WC_LISTVIEW, ListViewItems},
    ListerEntry{ce::WC_TREEVIEW, TreeViewItems},
    ListerEntry{ce::WC_COMBOLBOX, DropDownItems},
    ListerEntry{ce::WC_TABCONTROL, TabItems},
    ListerEntry{ce::kMenuBarClass, MenuBarItems},
    ListerEntry{ce::kToolbarClass, MenuBarItems},
    ListerEntry{ce::kPopupMenuClass, PopupMenuItems},
};

std::string ClassList() {
    std::string names;
    for (std::size_t i = 0; i < kListers.size(); ++i) {
        // The last name is joined with "and", the others with commas: three classes would read "A,
        // B and C".
        if (i > 0)
            names += i + 1 == kListers.size() ? " and " : ", ";
        names += ce::WideToUtf8(kListers[i].window_class);
    }
    return names;
}

// Doubles each quote and leaves the outer pair to the caller, so the text a"b is printed as
// "a""b". Going byte by byte is sound because in UTF-8 a quote's byte never occurs inside a longer
// character.
std::string Quoted(const std::u16string& text) {
    std::string quoted;
    for (char c : ce::WideToUtf8(text))
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted;
}

ConsoleResult Items(Console&, const Console::Args& args) {
    if (args.size() != 2)
        return Fail("items takes WINDOW: a handle, class:NAME or title:TEXT.");
    // The result holds either the window or the text of an error, which is passed on unchanged.
    const auto selection = SelectWindow(args[1]);
    if (const auto* error = std::get_if<std::string>(&selection))
        return Fail(*error);
    const ce::HWND window = std::get<ce::HWND>(selection);
    char16_t name[256] = {};
    ce::GetClassName(window, name, static_cast<int>(std::size(name)));
    for (const ListerEntry& entry : kListers) {
        if (!ce::EqualIgnoringCase(entry.window_class, name))
            continue;
        std::ostringstream out;
        int number = 0;
        // N counts the items the lister returned, so an entry it left out, such as a menu
        // separator, takes no number. A control without items gives empty output and still
        // succeeds.
        for (const ListedItem& item : entry.lister(window))
            out << number++ << " \"" << Quoted(item.text) << "\" " << item.rect.left << ',' << item.rect.top << ','
                << item.rect.right << ',' << item.rect.bottom << '\n';
        return Ok(out.str());
    }
    std::string hint;
    if (ce::EqualIgnoringCase(std::u16string_view(name), ce::WC_COMBOBOX))
        hint = " A combo box's entries are those of its open list: tap the box, then name class:ComboLBox.";
    return Fail("items lists the items of a " + ClassList() + " window; " + args[1] + " is of class " +
                ce::WideToUtf8(name) + "." + hint);
}

} // namespace

void RegisterItemCommands(Console& console) {
    console.Register({"items",
                      "items WINDOW\nThe items of a list view, tree view (those not under a collapsed item, "
                      "depth-first), open drop-down list, tab control (its tabs), soft-key bar (its buttons) or open "
                      "pop-up menu (its items but separators), one line each: N \"TEXT\" L,T,R,B with N from 0 and the "
                      "item's rectangle in screen pixels, so a script can tap one. WINDOW as for send.",
                      Items});
}

} // namespace travona
