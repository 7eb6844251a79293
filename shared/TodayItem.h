#pragma once
// The suite's Today item lives outside the suite, inside the shell's Today screen. Skyfetch and
// Profilix find it with one rule, kept here so they cannot drift apart.

#include "platform/kernel/Strings.h"
#include "platform/user/User.h"

#include <string_view>

namespace travona {

inline constexpr const char16_t* kTodayItemClass = u"Lumidesk";
inline constexpr const char16_t* kDesktopClass = u"DesktopExplorerWindow";
inline constexpr const char16_t* kDesktopTitle = u"Desktop";

namespace detail {
inline ce::HWND FindTodayItemBelow(ce::HWND parent) {
    for (ce::HWND child = ce::GetWindow(parent, ce::GW_CHILD); child;
         child = ce::GetWindow(child, ce::GW_HWNDNEXT)) {
        char16_t name[64] = {};
        int length = ce::GetClassName(child, name, 64);
        if (ce::EqualIgnoringCase(std::u16string_view(name, static_cast<std::size_t>(length)), kTodayItemClass))
            return child;
        if (ce::HWND found = FindTodayItemBelow(child))
            return found;
    }
    return ce::HWND{};
}
} // namespace detail

// The first window, depth first in pre-order below the shell's desktop, whose class is the Today
// item's; null when there is none, and the caller then skips its message.
inline ce::HWND FindTodayItem() {
    ce::HWND desktop = ce::FindWindow(kDesktopClass, kDesktopTitle);
    if (!desktop)
        return ce::HWND{};
    return detail::FindTodayItemBelow(desktop);
}

} // namespace travona
