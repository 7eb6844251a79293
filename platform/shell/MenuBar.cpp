/*
 * Builds a bar window with a toolbar child and turns taps and soft keys into commands for the
 * owner. The two creating functions check their arguments, gather the buttons and hand them to
 * MakeBar, which makes both windows and then gives them procedures that share one MenuBarState.
 * Taps arrive in ToolbarProc and soft keys in BarProc; both end in Press, which opens or closes a
 * pop-up or sends WM_COMMAND to the owner. The state has to know the toolbar before those
 * procedures are installed, because resizing, pop-up placement and repainting after a change go
 * through it.
 */
#include "platform/shell/MenuBar.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/MenuPopup.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/Resources.h"
#include "platform/user/UserExtras.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ce {

namespace {

constexpr int kBarRows = 26; // at the first scale
constexpr int kSecondScaleSide = 480;
constexpr int kLabelHeight = 12;
constexpr WPARAM kOrientationChange = 0x3002;
constexpr COLORREF kBarColour = RGB(0x20, 0x30, 0x48);
constexpr COLORREF kPressedColour = RGB(0x48, 0x68, 0x98);
constexpr COLORREF kLabelColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kDividerColour = RGB(0x50, 0x60, 0x78);
constexpr std::u16string_view kLabelFace = u"Tahoma";

// Uses the shorter side, so turning the screen does not change the scale: 240x320 and 320x240 both
// give 1, 480x640 gives 2. MenuBarHeight applies the same rule to a size passed in, and the two
// must stay in step or the labels no longer fit the bar.
int Scale() {
    return std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)) >= kSecondScaleSide ? 2 : 1;
}

// The text is a copy that TB_SETBUTTONINFO can replace, while popup is only a view of the
// template's items. An empty popup marks a button that sends its command directly.
struct Button {
    int command = 0;
    std::u16string text;
    BYTE state = TBSTATE_ENABLED;
    DWORD data = 0;
    std::span<const PopupItemTemplate> popup = {};
};

// One menu bar: the bar window, its toolbar and the buttons, shared by both windows' procedures.
class MenuBarState {
public:
    MenuBarState(HWND owner, std::vector<Button> buttons) : m_owner(owner), m_buttons(std::move(buttons)) {}

    LRESULT BarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        // Press ignores an index past the last button, so the right key does nothing on a bar with
        // one button.
        case WM_KEYUP:
            // A soft key the shell handed over: the left key presses the first button, the right one
            // the second.
            if (wParam == VK_F1)
                Press(0);
            else if (wParam == VK_F2)
                Press(1);
            return 0;
        case WM_KEYDOWN:
            return 0;
        case WM_ACTIVATE:
            // The bar takes no activation of its own: its window keeps the front.
            if ((wParam & 0xFFFF) != WA_INACTIVE && IsWindowVisible(m_owner) && IsWindowEnabled(m_owner))
                SetForegroundWindow(m_owner);
            return 0;
        // The toolbar covers the whole client area and paints its own background, so erasing here
        // would only add flicker.
        case WM_ERASEBKGND:
            return 1;
        // The pop-up is created with m_owner as its owner, not the bar, so it would not go away
        // with the bar by itself.
        case WM_DESTROY:
            ClosePopup();
            return 0;
        case WM_SETTINGCHANGE:
            // Keeps the bar on the bottom edge at the new width: on a 320x240 screen it is 26 high
            // with its top at 214. The WM_SIZE case below then fits the toolbar to it.
            if (wParam == kOrientationChange) {
                const int width = GetSystemMetrics(SM_CXSCREEN);
                const int height = GetSystemMetrics(SM_CYSCREEN);
                const int barHeight = MenuBarHeight(width, height);
                MoveWindow(hwnd, 0, height - barHeight, width, barHeight, TRUE);
            }
            return 0;
        case WM_SIZE:
            if (m_toolbar) {
                RECT client;
                GetClientRect(hwnd, &client);
                MoveWindow(m_toolbar, 0, 0, client.right, client.bottom, TRUE);
            }
            return 0;
        default:
            if (LRESULT result = 0; ToolbarRequest(message, wParam, lParam, result))
                return result;
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
    }

    LRESULT ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        // A press is only noted here and carried out on release. When the tap closes a pop-up,
        // m_pressed stays -1, so the release that follows presses nothing.
        case WM_LBUTTONDOWN:
            // A tap on the bar while a pop-up is open closes it; the tap goes no further.
            if (ClosePopup())
                return 0;
            m_pressed = HitTest(hwnd, static_cast<short>(LOWORD(static_cast<WPARAM>(lParam))));
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP: {
            ReleaseCapture();
            // With the capture held, the release may lie left of the window. The cast to short
            // keeps the sign: a low word of 0xFFFD is read as -3, which hits no button, and not as
            // 65533.
            const int hit = HitTest(hwnd, static_cast<short>(LOWORD(static_cast<WPARAM>(lParam))));
            // Cleared before Press runs, because Press sends the command synchronously and the
            // owner's handler may take long or cause a repaint. Sliding to another button before
            // lifting makes hit differ from pressed and cancels the tap.
            const int pressed = std::exchange(m_pressed, -1);
            InvalidateRect(hwnd, nullptr, FALSE);
            if (pressed >= 0 && pressed == hit)
                Press(pressed);
            return 0;
        }
        default:
            if (LRESULT result = 0; ToolbarRequest(message, wParam, lParam, result))
                return result;
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
    }

    void set_toolbar(HWND toolbar) { m_toolbar = toolbar; }

private:
    // Returns true when the message is a toolbar request, even a failed one, with the reply in
    // result. The reply cannot signal this itself, since 0 and -1 are valid answers. On false the
    // caller goes on to DefWindowProc.
    bool ToolbarRequest(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        switch (message) {
        case TB_BUTTONCOUNT:
            result = static_cast<LRESULT>(m_buttons.size());
            return true;
        case TB_GETBUTTON: {
            auto* button = reinterpret_cast<TBBUTTON*>(lParam);
            const int index = static_cast<int>(wParam);
            if (!button || index < 0 || index >= static_cast<int>(m_buttons.size())) {
                result = FALSE;
                return true;
            }
            const Button& b = m_buttons[static_cast<std::size_t>(index)];
            *button = TBBUTTON{};
            button->idCommand = b.command;
            button->fsState = b.state;
            // The style is not stored but derived from the pop-up, here and in Describe, so it
            // cannot disagree with what Press does.
            button->fsStyle = b.popup.empty() ? 0 : TBSTYLE_DROPDOWN;
            button->dwData = b.data;
            result = TRUE;
            return true;
        }
        case TB_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            const int index = static_cast<int>(wParam);
            if (!rect || !m_toolbar || index < 0 || index >= static_cast<int>(m_buttons.size())) {
                result = FALSE;
                return true;
            }
            *rect = Cell(m_toolbar, index);
            result = TRUE;
            return true;
        }
        case TB_GETBUTTONINFO:
        case TB_SETBUTTONINFO: {
            auto* info = reinterpret_cast<TBBUTTONINFO*>(lParam);
            auto it = m_buttons.end();
            // A null info takes the command branch and is turned down by the check below. When
            // several buttons share a command, the first one is found.
            if (info && (info->dwMask & TBIF_BYINDEX))
                it = wParam < m_buttons.size() ? m_buttons.begin() + static_cast<std::ptrdiff_t>(wParam) : m_buttons.end();
            else
                it = std::find_if(m_buttons.begin(), m_buttons.end(),
                                  [&](const Button& b) { return b.command == static_cast<int>(wParam); });
            if (!info || info->cbSize < sizeof(TBBUTTONINFO) || it == m_buttons.end()) {
                result = -1;
                return true;
            }
            if (message == TB_GETBUTTONINFO)
                Describe(*it, *info);
            else
                Change(*it, *info);
            // The position is taken from the iterator, so the answer is right even when Change has
            // just given the button another command.
            result = it - m_buttons.begin();
            return true;
        }
        default:
            return false;
        }
    }

    // Fills only the fields named in dwMask. Text is cut to fit and always terminated: with
    // cchText 4, "Menu" comes back as "Men" and a zero.
    static void Describe(const Button& button, TBBUTTONINFO& info) {
        if (info.dwMask & TBIF_COMMAND)
            info.idCommand = button.command;
        if (info.dwMask & TBIF_STATE)
            info.fsState = button.state;
        if (info.dwMask & TBIF_STYLE)
            info.fsStyle = button.popup.empty() ? 0 : TBSTYLE_DROPDOWN;
        if (info.dwMask & TBIF_LPARAM)
            info.lParam = button.data;
        if ((info.dwMask & TBIF_TEXT) && info.pszText && info.cchText > 0) {
            const std::size_t n = std::min<std::size_t>(button.text.size(), static_cast<std::size_t>(info.cchText - 1));
            std::copy_n(button.text.begin(), n, info.pszText);
            info.pszText[n] = 0;
        }
    }

    // Sets only the fields named in dwMask; TBIF_STYLE has no effect, as the style follows from
    // the pop-up. The text is read up to its terminator without regard to cchText, and a null
    // pszText empties the label.
    void Change(Button& button, const TBBUTTONINFO& info) {
        if (info.dwMask & TBIF_COMMAND)
            button.command = info.idCommand;
        if (info.dwMask & TBIF_STATE)
            button.state = info.fsState;
        if (info.dwMask & TBIF_LPARAM)
            button.data = info.lParam;
        if (info.dwMask & TBIF_TEXT)
            button.text = info.pszText ? std::u16string(info.pszText) : std::u16string();
        if (m_toolbar)
            InvalidateRect(m_toolbar, nullptr, FALSE);
    }

    // Buttons share the bar's width equally.
    RECT Cell(HWND toolbar, int index) const {
        RECT client;
        GetClientRect(toolbar, &client);
        // At least 1, so an empty bar does not divide by zero.
        const int count = std::max<int>(1, static_cast<int>(m_buttons.size()));
        // Multiplying before dividing makes neighbours share an edge and the last cell end at the
        // full width: 320 pixels and three buttons give 0-106, 106-213 and 213-320.
        return RECT{client.right * index / count, 0, client.right * (index + 1) / count, client.bottom};
    }

    // The right edge is exclusive, so a shared edge belongs to the button on its right. Returns -1
    // outside the cells and on an empty bar.
    int HitTest(HWND toolbar, int x) const {
        for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
            const RECT cell = Cell(toolbar, i);
            if (x >= cell.left && x < cell.right)
                return i;
        }
        return -1;
    }

    // The common end of taps and soft keys. The checks come before any closing, so pressing a
    // disabled button leaves an open pop-up as it is.
    void Press(int index) {
        if (index < 0 || index >= static_cast<int>(m_buttons.size()) || !(m_buttons[index].state & TBSTATE_ENABLED))
            return;
        // A window that takes no input (under its own modal dialog) takes no commands from its bar.
        if (!IsWindowEnabled(m_owner))
            return;
        // The soft key of an open pop-up's button closes it again; any other press closes it first.
        const bool wasOpen = m_popupButton == index && ClosePopup();
        // Closes a pop-up belonging to another button; after a successful close above it finds
        // nothing. With button 1's pop-up open, pressing 1 closes it and wasOpen stops it
        // reopening, while pressing 0 closes it here and goes on to button 0.
        ClosePopup();
        const Button& button = m_buttons[static_cast<std::size_t>(index)];
        if (!button.popup.empty()) {
            if (!wasOpen)
                OpenPopup(index);
            return;
        }
        SendMessage(m_owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button.command), 0), 0);
    }

    // The pop-up stands on the bar above its button: a left button's pop-up starts at its left edge,
    // the others' end at their right edge, as the phone places them.
    void OpenPopup(int index) {
        if (!m_toolbar)
            return;
        RECT cell = Cell(m_toolbar, index);
        POINT topLeft{cell.left, cell.top};
        POINT bottomRight{cell.right, cell.bottom};
        ClientToScreen(m_toolbar, &topLeft);
        ClientToScreen(m_toolbar, &bottomRight);
        // A lone button counts as a right one. On a 240x320 screen with two buttons the bar's top
        // is at 294, so button 0 anchors its pop-up at (0, 294) and button 1 at (240, 294).
        const bool first = index == 0 && m_buttons.size() > 1;
        const POINT anchor{first ? topLeft.x : bottomRight.x, topLeft.y};
        m_popup = OpenPopupMenu(m_owner, m_buttons[static_cast<std::size_t>(index)].popup, anchor,
                                first ? PopupAlign::Left : PopupAlign::Right);
        // OpenPopupMenu can return null; the index is recorded only together with a window.
        m_popupButton = m_popup ? index : -1;
    }

    // True when a pop-up was open.
    bool ClosePopup() {
        // Both members are reset before DestroyWindow, so a call arriving while the window is
        // being destroyed finds no pop-up to close.
        const HWND popup = std::exchange(m_popup, HWND{});
        m_popupButton = -1;
        // The pop-up also destroys itself, after a choice or a tap outside it, and m_popup then
        // still holds the old handle. IsWindow makes that count as closed, so the next press opens
        // the menu again.
        if (!popup || !IsWindow(popup))
            return false;
        DestroyWindow(popup);
        return true;
    }

    void Paint(HWND toolbar) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(toolbar, &ps);
        RECT client;
        GetClientRect(toolbar, &client);
        FillWith(dc, client, kBarColour);
        const int s = Scale();
        LOGFONT lf{};
        // A negative height asks for the character height without internal leading: -12 at the
        // first scale, -24 at the second.
        lf.lfHeight = -kLabelHeight * s;
        lf.lfWeight = FW_BOLD;
        lf.lfQuality = ANTIALIASED_QUALITY;
        // Copies the letters without a terminator; the zeroed lf supplies it.
        std::copy(kLabelFace.begin(), kLabelFace.end(), lf.lfFaceName);
        const HFONT font = CreateFontIndirect(&lf);
        const HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kLabelColour);
        for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
            RECT cell = Cell(toolbar, i);
            if (i == m_pressed)
                FillWith(dc, cell, kPressedColour);
            // A line one pixel wide on the left edge of every button but the first, kept clear of
            // top and bottom: rows 4 to 21 of a 26-pixel bar.
            if (i > 0)
                FillWith(dc, RECT{cell.left, cell.top + 4 * s, cell.left + 1, cell.bottom - 4 * s}, kDividerColour);
            DrawText(dc, m_buttons[i].text.c_str(), -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        // The font must be out of the device context before it is deleted.
        SelectObject(dc, old);
        DeleteObject(font);
        EndPaint(toolbar, &ps);
    }

    static void FillWith(HDC dc, const RECT& box, COLORREF colour) {
        const HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    }

    HWND m_owner;
    HWND m_toolbar;
    std::vector<Button> m_buttons;
    // The button the stylus went down on, -1 when none; Paint highlights it until the release.
    int m_pressed = -1;
    // May name a window that is already gone; go through ClosePopup, which checks.
    HWND m_popup;
    int m_popupButton = -1;
};

// Registers the class only if it is not there yet, since registering a name twice fails. The class
// procedure just forwards to DefWindowProc; MakeBar installs the real one per window.
bool EnsureClass(LPCWSTR name) {
    WNDCLASS wc;
    if (GetClassInfo(HINSTANCE{}, name, &wc))
        return true;
    wc = WNDCLASS{};
    wc.lpszClassName = name;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
    return RegisterClass(&wc) != 0;
}

} // namespace

int MenuBarHeight(int screenWidth, int screenHeight) {
    return kBarRows * (std::min(screenWidth, screenHeight) >= kSecondScaleSide ? 2 : 1);
}

namespace {

std::vector<Button> ButtonsOf(const MenuTemplate& menu) {
    std::vector<Button> buttons;
    for (const auto& item : menu.items)
        buttons.push_back(Button{static_cast<int>(item.command), std::u16string(item.text), TBSTATE_ENABLED, 0,
                                 item.popup});
    return buttons;
}

// Returns null on failure and leaves no window behind. Messages sent during creation reach only
// the class procedure, so the toolbar is created at its full size and does not wait for a WM_SIZE.
HWND MakeBar(HWND owner, std::vector<Button> buttons, DWORD flags) {
    if (!EnsureClass(kMenuBarClass) || !EnsureClass(kToolbarClass))
        return HWND{};
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const int barHeight = MenuBarHeight(width, height);
    const DWORD visible = (flags & SHCMBF_HIDDEN) ? 0 : WS_VISIBLE;
    const HWND bar = CreateWindowEx(0, kMenuBarClass, u"", WS_POPUP | visible, 0, height - barHeight, width, barHeight,
                                    owner, HMENU{}, HINSTANCE{}, nullptr);
    if (!bar)
        return HWND{};
    const HWND toolbar = CreateWindowEx(0, kToolbarClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, width, barHeight, bar,
                                        HMENU{}, HINSTANCE{}, nullptr);
    if (!toolbar) {
        DestroyWindow(bar);
        return HWND{};
    }
    auto state = std::make_shared<MenuBarState>(owner, std::move(buttons));
    state->set_toolbar(toolbar);
    // Both procedures hold the shared pointer, so the state lives as long as either of them does.
    SetWindowLong(bar, GWL_WNDPROC, [state](HWND h, UINT m, WPARAM w, LPARAM l) { return state->BarProc(h, m, w, l); });
    SetWindowLong(toolbar, GWL_WNDPROC,
                  [state](HWND h, UINT m, WPARAM w, LPARAM l) { return state->ToolbarProc(h, m, w, l); });
    // Paint was not in place when the toolbar was created, so it is asked to draw now.
    InvalidateRect(toolbar, nullptr, FALSE);
    return bar;
}

} // namespace

HWND CreateMenuBarFromTemplate(HWND owner, const MenuTemplate& menu, DWORD flags) {
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HWND{};
    }
    return MakeBar(owner, (flags & SHCMBF_EMPTYBAR) ? std::vector<Button>{} : ButtonsOf(menu), flags);
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (!info || info->cbSize < sizeof(SHMENUBARINFO) || !IsWindow(info->hwndParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<Button> buttons;
    // An empty bar needs no menu resource, so nToolBarId is not looked up for it.
    if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
        const MenuTemplate* menu = FindMenuTemplate(info->hInstRes, static_cast<WORD>(info->nToolBarId));
        if (!menu) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return FALSE;
        }
        buttons = ButtonsOf(*menu);
    }
    const HWND bar = MakeBar(info->hwndParent, std::move(buttons), info->dwFlags);
    if (!bar)
        return FALSE;
    // Written only on success; on failure the caller's hwndMB keeps its old value.
    info->hwndMB = bar;
    return TRUE;
}

} // namespace ce
