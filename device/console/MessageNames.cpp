/*
 * Translates between window message numbers and their names, in both directions, from the single
 * table kNames. MessageName goes from number to name and MessageByName from name to number; each
 * falls back to plain numbers for what the table lacks. A result of MessageName can therefore be
 * given to MessageByName to get the number back.
 */
#include "device/console/MessageNames.h"

#include "device/console/Console.h"
#include "platform/user/CommonControls.h"
#include "platform/user/DialogManager.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace travona {

namespace {

using Named = std::pair<ce::UINT, std::string_view>;

// One row serves both directions. The searches run from the top and take the first match, so the
// order matters only if a number or name appears twice. The names are views of string literals,
// which live as long as the program.
constexpr std::array kNames = {
    Named{ce::WM_NULL, "WM_NULL"},
    Named{ce::WM_CREATE, "WM_CREATE"},
    Named{ce::WM_DESTROY, "WM_DESTROY"},
    Named{ce::WM_MOVE, "WM_MOVE"},
    Named{ce::WM_SIZE, "WM_SIZE"},
    Named{ce::WM_ACTIVATE, "WM_ACTIVATE"},
    Named{ce::WM_SETFOCUS, "WM_SETFOCUS"},
    Named{ce::WM_KILLFOCUS, "WM_KILLFOCUS"},
    Named{ce::WM_ENABLE, "WM_ENABLE"},
    Named{ce::WM_SETREDRAW, "WM_SETREDRAW"},
    Named{ce::WM_SETTEXT, "WM_SETTEXT"},
    Named{ce::WM_GETTEXT, "WM_GETTEXT"},
    Named{ce::WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    Named{ce::WM_PAINT, "WM_PAINT"},
    Named{ce::WM_CLOSE, "WM_CLOSE"},
    Named{ce::WM_QUIT, "WM_QUIT"},
    Named{ce::WM_ERASEBKGND, "WM_ERASEBKGND"},
    Named{ce::WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    Named{ce::WM_SETTINGCHANGE, "WM_SETTINGCHANGE"},
    Named{ce::WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    Named{ce::WM_TIMECHANGE, "WM_TIMECHANGE"},
    Named{ce::WM_CANCELMODE, "WM_CANCELMODE"},
    Named{ce::WM_DRAWITEM, "WM_DRAWITEM"},
    Named{ce::WM_MEASUREITEM, "WM_MEASUREITEM"},
    Named{ce::WM_SETFONT, "WM_SETFONT"},
    Named{ce::WM_GETFONT, "WM_GETFONT"},
    Named{ce::WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    Named{ce::WM_NOTIFY, "WM_NOTIFY"},
    Named{ce::WM_HELP, "WM_HELP"},
    Named{ce::WM_NCACTIVATE, "WM_NCACTIVATE"},
    Named{ce::WM_GETDLGCODE, "WM_GETDLGCODE"},
    Named{ce::WM_KEYDOWN, "WM_KEYDOWN"},
    Named{ce::WM_KEYUP, "WM_KEYUP"},
    Named{ce::WM_CHAR, "WM_CHAR"},
    Named{ce::WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    Named{ce::WM_SYSKEYUP, "WM_SYSKEYUP"},
    Named{ce::WM_INITDIALOG, "WM_INITDIALOG"},
    Named{ce::WM_COMMAND, "WM_COMMAND"},
    Named{ce::WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    Named{ce::WM_TIMER, "WM_TIMER"},
    Named{ce::WM_HSCROLL, "WM_HSCROLL"},
    Named{ce::WM_VSCROLL, "WM_VSCROLL"},
    Named{ce::WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
    Named{ce::WM_CTLCOLORDLG, "WM_CTLCOLORDLG"},
    Named{ce::WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    Named{ce::WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    Named{ce::WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    Named{ce::WM_LBUTTONUP, "WM_LBUTTONUP"},
    Named{ce::WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    Named{ce::WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    Named{ce::WM_HOTKEY, "WM_HOTKEY"},
};

bool SameLetters(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes its length from the first text alone
    // and would otherwise read past a shorter second one. Only a to z are folded, by subtracting
    // 32 ('a' 97 becomes 'A' 65), so the locale has no influence.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
}

} // namespace

std::string MessageName(ce::UINT message) {
    for (const auto& [number, name] : kNames)
        if (number == message)
            return std::string(name);
    char text[16];
    // At least four hex digits, more when the number needs them: 1025 gives 0x0401. The longest
    // result, eight digits after 0x, fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "0x%04X", message);
    return text;
}

std::optional<ce::UINT> MessageByName(std::string_view text) {
    for (const auto& [number, name] : kNames)
        if (SameLetters(name, text))
            return number;
    const auto number = ParseNumber(text);
    // The range is tested before the cast, which would otherwise wrap: -1 would become 0xFFFFFFFF.
    // A number needs no row in the table to be accepted.
    if (!number || *number < 0 || *number > 0xFFFFFFFFLL)
        return std::nullopt;
    return static_cast<ce::UINT>(*number);
}

} // namespace travona
