/*
 * Sorts windows by class name for the rest of the program: two lists name the menu bars and the
 * scrollable controls, and two narrower tests pick out list views and HTML views. Names must match
 * whole.
 */
#include "fingerscroll/WindowClasses.h"

#include <algorithm>
#include <array>

namespace swipedeck {

namespace {

constexpr std::array<std::u16string_view, 3> kMenuBarClasses{u"ToolbarWindow32", u"Worker", u"menu_worker"};
constexpr std::array<std::u16string_view, 8> kScrollClasses{
    u"SysListView32", u"richink",           u"Webview",          u"PIEHTML",
    u"RICHEDIT50W",   u"SysTreeView32",     u"wce_SysListView32", u"wce_SysTreeView32"};

// Folds only A to Z, so the result doesn't depend on the locale.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

template <std::size_t N> bool InList(const std::array<std::u16string_view, N>& list, std::u16string_view name) {
    return std::any_of(list.begin(), list.end(), [&](std::u16string_view entry) { return EqualsIgnoringCase(entry, name); });
}

} // namespace

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

bool IsMenuBarClass(std::u16string_view className) { return InList(kMenuBarClasses, className); }
bool IsScrollClass(std::u16string_view className) { return InList(kScrollClasses, className); }
// The wce_ list view is in the scroll list but not matched here, so it scrolls without the list
// view's tap handling.
bool IsListViewClass(std::u16string_view className) { return EqualsIgnoringCase(className, u"SysListView32"); }
bool IsHtmlViewClass(std::u16string_view className) { return className == u"PIEHTML" || className == u"Webview"; }

} // namespace swipedeck
