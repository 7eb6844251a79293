/*
 * Walks a window and its visible descendants, picks the kind of procedure from the class name and
 * hands each match to the engine's window table. Only scrollable controls are checked against the
 * process filter. A full table ends the whole walk, because false is returned through every level
 * of the recursion.
 */
#include "fingerscroll/SubclassWindowTree.h"

#include "fingerscroll/Engine.h"
#include "fingerscroll/SubclassProcedure.h"
#include "fingerscroll/WindowClasses.h"
#include "platform/user/User.h"

#include <array>
#include <optional>
#include <vector>

namespace swipedeck {

namespace {

constexpr int kClassNameChars = 255;

} // namespace

bool SubclassWindowTree(const std::shared_ptr<Engine>& engine, ce::HWND hwnd) {
    std::array<char16_t, kClassNameChars + 1> className{};
    ce::GetClassName(hwnd, className.data(), static_cast<int>(className.size()));
    const std::u16string_view name(className.data());

    std::optional<SubclassProcedure::Kind> kind;
    if (IsMenuBarClass(name)) {
        kind = SubclassProcedure::Kind::MenuBar;
    } else if (IsScrollClass(name)) {
        ce::DWORD processId = 0;
        ce::GetWindowThreadProcessId(hwnd, &processId);
        if (engine->process_filter().IsEligible(processId))
            kind = SubclassProcedure::Kind::Scroll;
    }
    // Only Full stops the walk. After any other outcome, such as a window already in the table,
    // the children are still visited.
    if (kind && engine->window_table().Subclass(hwnd, SubclassProcedure{engine, *kind}) ==
                    WindowTable::Outcome::Full)
        return false;

    // Every child is walked, however many there are: the table's own limit is what bounds a pass.
    std::vector<ce::HWND> children;
    for (ce::HWND child = ce::GetWindow(hwnd, ce::GW_CHILD); child; child = ce::GetWindow(child, ce::GW_HWNDNEXT))
        children.push_back(child);
    // The handles were collected beforehand, so a window may have gone by its turn. A hidden child
    // is skipped with everything below it.
    for (ce::HWND child : children)
        if (ce::IsWindow(child) && ce::IsWindowVisible(child) && !SubclassWindowTree(engine, child))
            return false;
    return true;
}

} // namespace swipedeck
