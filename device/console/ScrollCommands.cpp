/*
 * Prints the position and range of a window's two scroll bars. The window word is resolved by the
 * shared selector, each bar is queried on its own, and both results go into one line of fixed
 * shape.
 */
#include "device/console/ScrollCommands.h"

#include "device/console/WindowSelector.h"
#include "platform/user/ScrollBars.h"

#include <optional>

namespace travona {

namespace {

std::optional<ce::SCROLLINFO> BarOf(ce::HWND window, int bar) {
    ce::SCROLLINFO info;
    // The mask says which fields the call is to fill, so it must be set beforehand; only these
    // fields are read later.
    info.fMask = ce::SIF_RANGE | ce::SIF_POS;
    if (!ce::GetScrollInfo(window, bar, &info))
        return std::nullopt;
    return info;
}

std::string Describe(const std::optional<ce::SCROLLINFO>& bar) {
    // Keeps three numbers per bar, so a reader of the line finds the horizontal values in the same
    // place when the vertical bar is missing.
    if (!bar)
        return "0 0 0";
    return std::to_string(bar->nPos) + " " + std::to_string(bar->nMin) + " " + std::to_string(bar->nMax);
}

ConsoleResult ScrollCommand(Console&, const Console::Args& args) {
    if (args.size() != 2)
        return Fail("scroll takes WINDOW: a handle (0x...), class:NAME or title:TEXT.");
    const auto selection = SelectWindow(args[1]);
    // The selection holds either an error sentence or a handle; the error must be ruled out before
    // std::get asks for the handle.
    if (const auto* error = std::get_if<std::string>(&selection))
        return Fail(*error);
    const ce::HWND window = std::get<ce::HWND>(selection);
    const auto vertical = BarOf(window, ce::SB_VERT);
    const auto horizontal = BarOf(window, ce::SB_HORZ);
    if (!vertical && !horizontal)
        return Fail("The window " + args[1] + " has no scroll bars.");
    return Ok("v " + Describe(vertical) + " h " + Describe(horizontal) + "\n");
}

} // namespace

void RegisterScrollCommands(Console& console) {
    console.Register({"scroll", "scroll WINDOW\nPrints a window's scroll bars: v POS MIN MAX h POS MIN MAX. WINDOW is a "
                                "handle, class:NAME or title:TEXT, the first match in windows order.",
                      ScrollCommand});
}

} // namespace travona
