// The dialog manager: the keys a dialog keeps for itself, moving the focus between its controls, its
// default push button, and the "Dialog" class's own procedure.

#include "platform/user/DialogManager.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/StandardControls.h"
#include "platform/user/UserExtras.h"

#include <algorithm>
#include <vector>

namespace ce {

namespace {

// The id DM_SETDEFID gave, kept in the window's extra bytes after the ones programs use.
constexpr int kDefaultIdSlot = DLGWINDOWEXTRA;
constexpr COLORREF kDialogTextColour = RGB(0x10, 0x18, 0x20);
static_assert(kDialogColour == RGB(0xFF, 0xFF, 0xFF), "the stock white brush paints the dialog colour");

enum class Direction { Next, Previous };

std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        controls.push_back(c);
    return controls;
}

// The dialog's own child that is or holds `hwnd`.
HWND ControlOf(HWND dialog, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dialog)
        hwnd = IsChild(dialog, hwnd) ? GetParent(hwnd) : HWND{};
    return hwnd;
}

bool IsTabStop(HWND control) {
    return (static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & WS_TABSTOP) && IsWindowVisible(control) &&
           IsWindowEnabled(control);
}

LRESULT DialogCode(HWND control, const MSG* msg) {
    return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

int DefaultId(HWND dialog) {
    if (const LONG set = GetWindowLong(dialog, kDefaultIdSlot))
        return set;
    for (HWND c : Controls(dialog))
        if (DialogCode(c, nullptr) & DLGC_DEFPUSHBUTTON)
            return GetDlgCtrlID(c);
    return 0;
}

void SetDefaultId(HWND dialog, int id) {
    // The buttons show which one Enter presses.
    for (HWND c : Controls(dialog)) {
        const LRESULT code = DialogCode(c, nullptr);
        if (!IsPushButton(code))
            continue;
        const bool isNew = GetDlgCtrlID(c) == id;
        if (isNew != ((code & DLGC_DEFPUSHBUTTON) != 0))
            SendMessage(c, BM_SETSTYLE, isNew ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
    SetWindowLong(dialog, kDefaultIdSlot, id);
}

void MoveFocus(HWND dialog, Direction direction) {
    const HWND next = GetNextDlgTabItem(dialog, ControlOf(dialog, GetFocus()), direction == Direction::Previous);
    if (!next)
        return;
    SetFocus(next);
    // An edit reached by the keys has its text selected, ready to be typed over.
    if (DialogCode(next, nullptr) & DLGC_HASSETSEL)
        SendMessage(next, EM_SETSEL, 0, -1);
}

void Command(HWND dialog, int id, HWND control) {
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(MAKELPARAM(static_cast<WORD>(id), BN_CLICKED)),
                static_cast<LPARAM>(control.value));
}

// Enter: the focused push button, else the default one, else IDOK; a disabled one only beeps.
void PressDefault(HWND dialog, HWND focus, LRESULT focusCode) {
    int id = IDOK;
    HWND button;
    if (IsPushButton(focusCode)) {
        button = focus;
        id = GetDlgCtrlID(focus);
    } else {
        const LRESULT found = SendMessage(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(static_cast<WPARAM>(found)) == DC_HASDEFID)
            id = LOWORD(static_cast<WPARAM>(found));
        button = GetDlgItem(dialog, id);
    }
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    Command(dialog, id, button);
}

// Tab, Enter and Escape, unless the control with the key wants it. True when the dialog took it.
bool TakeDialogKey(HWND dialog, const MSG& msg) {
    const auto key = static_cast<UINT>(msg.wParam);
    if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE)
        return false;
    const LRESULT code = msg.hwnd == dialog ? 0 : DialogCode(msg.hwnd, &msg);
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (key) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        MoveFocus(dialog, GetKeyState(static_cast<int>(VK_SHIFT)) < 0 ? Direction::Previous : Direction::Next);
        return true;
    case VK_RETURN:
        PressDefault(dialog, msg.hwnd, code);
        return true;
    default:
        Command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
        return true;
    }
}

} // namespace

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !dialog || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN && TakeDialogKey(dialog, *msg))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = Controls(dialog);
    if (previous)
        std::reverse(controls.begin(), controls.end());
    const auto from = std::find(controls.begin(), controls.end(), control);
    // Round from the one after `control` (from the first when it is none of them) back to it.
    const std::size_t start = from == controls.end() ? 0 : static_cast<std::size_t>(from - controls.begin()) + 1;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (const HWND c = controls[(start + i) % controls.size()]; IsTabStop(c))
            return c;
    return HWND{};
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        // The program's answer goes first: a dialog that paints itself answers with no brush.
        const HBRUSH brush{static_cast<std::uint32_t>(
            SendMessage(dialog, WM_CTLCOLORDLG, wParam, static_cast<LPARAM>(dialog.value)))};
        if (!brush)
            return 0;
        RECT client;
        GetClientRect(dialog, &client);
        FillRect(HDC{static_cast<std::uint32_t>(wParam)}, &client, brush);
        return 1;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
        const HDC dc{static_cast<std::uint32_t>(wParam)};
        SetTextColor(dc, kDialogTextColour);
        SetBkColor(dc, kDialogColour);
        return static_cast<LRESULT>(GetStockObject(WHITE_BRUSH).value);
    }
    case DM_GETDEFID: {
        const int id = DefaultId(dialog);
        return id ? MAKELPARAM(static_cast<WORD>(id), DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
        SetDefaultId(dialog, static_cast<int>(LOWORD(wParam)));
        return TRUE;
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

} // namespace ce
