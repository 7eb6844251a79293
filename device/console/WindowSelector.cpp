/*
 * Turns the word a console command uses for a window into a live handle or a sentence for the
 * user. Class and title selectors are compared with each window met on a walk of the window tree,
 * while a handle is parsed and checked with IsWindow. Nothing is cached between calls, so a search
 * sees the windows as they stand.
 */
#include "device/console/WindowSelector.h"

#include "device/console/Console.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileSystem.h"
#include "platform/user/User.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace travona {

namespace {

constexpr std::string_view kClassPrefix = "class:";
constexpr std::string_view kTitlePrefix = "title:";
constexpr int kLongestText = 512;

// The buffer holds 511 characters and the terminator; zeroed, it reads as an empty name if nothing
// is written.
std::u16string ClassOf(ce::HWND hwnd) {
    char16_t name[kLongestText] = {};
    ce::GetClassName(hwnd, name, kLongestText);
    return name;
}

std::u16string TitleOf(ce::HWND hwnd) {
    const int length = ce::GetWindowTextLength(hwnd);
    // One extra character makes room for the terminator; the resize then trims the string to what
    // was really copied.
    std::u16string title(static_cast<std::size_t>(length) + 1, u'\0');
    title.resize(static_cast<std::size_t>(std::max(0, ce::GetWindowText(hwnd, title.data(), length + 1))));
    return title;
}

// Pre-order over the window tree, top of the z-order first; stops at the first window `match` takes.
ce::HWND FirstInListingOrder(const std::function<bool(ce::HWND)>& match) {
    std::vector<ce::HWND> pending;
    for (ce::HWND top = ce::GetWindow(ce::GetDesktopWindow(), ce::GW_CHILD); top; top = ce::GetWindow(top, ce::GW_HWNDNEXT))
        pending.push_back(top);
    // The back of the vector is visited next, so siblings go in reversed. With top windows A and
    // B, and A1 a child of A, pending holds B A, then B A1, which visits A, A1, B.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        const ce::HWND hwnd = pending.back();
        pending.pop_back();
        if (match(hwnd))
            return hwnd;
        std::vector<ce::HWND> children;
        for (ce::HWND child = ce::GetWindow(hwnd, ce::GW_CHILD); child; child = ce::GetWindow(child, ce::GW_HWNDNEXT))
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return ce::HWND{};
}

} // namespace

WindowSelection SelectWindow(std::string_view selector) {
    if (selector.starts_with(kClassPrefix) || selector.starts_with(kTitlePrefix)) {
        const bool byClass = selector.starts_with(kClassPrefix);
        const std::u16string wanted = ce::Utf8ToWide(selector.substr(byClass ? kClassPrefix.size() : kTitlePrefix.size()));
        // Only the class form refuses empty text; "title:" alone finds the first window whose
        // title is empty.
        if (byClass && wanted.empty())
            return std::string("A window class name follows \"class:\".");
        const ce::HWND found = FirstInListingOrder([&](ce::HWND hwnd) {
            return byClass ? ce::FileSystem::NamesEqual(ClassOf(hwnd), wanted) : TitleOf(hwnd) == wanted;
        });
        if (!found)
            return std::string("No window has the ") + (byClass ? "class" : "title") + " \"" +
                   std::string(selector.substr(byClass ? kClassPrefix.size() : kTitlePrefix.size())) + "\".";
        return found;
    }
    const auto number = ParseNumber(selector);
    // Decimal numbers are refused. The upper bound keeps the cast below from dropping bits:
    // 0x100010020 would otherwise pass as 0x00010020.
    if (!number || !selector.starts_with("0x") || *number <= 0 || *number > 0xFFFFFFFFLL)
        return std::string("A window is a handle such as 0x00010020, class:NAME or title:TEXT.");
    const ce::HWND hwnd{static_cast<std::uint32_t>(*number)};
    if (!ce::IsWindow(hwnd))
        return "No window has the handle " + std::string(selector) + ".";
    return hwnd;
}

} // namespace travona
