#include "platform/shell/MenuPopup.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/Rect.h"
#include "platform/user/UserExtras.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ce {

namespace {

// Lengths at the first scale.
constexpr int kRowHeight = 22;
constexpr int kSeparatorHeight = 7;
constexpr int kTextIndent = 10;
constexpr int kNarrowest = 96;
constexpr int kTextHeight = 13;
constexpr COLORREF kGrayedColour = RGB(0x90, 0x96, 0xA0);
constexpr COLORREF kFrameColour = RGB(0x50, 0x60, 0x78);

class PopupMenu {
public:
    PopupMenu(HWND owner, std::span<const PopupItemTemplate> items)
        : m_owner(owner), m_items(items.begin(), items.end()),
          m_font(controls::MakeFont(kTextHeight * controls::Scale())), m_hot(Step(-1, Direction::Down)) {}
    ~PopupMenu() { DeleteObject(m_font); }
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    SIZE Measure() const {
        const int s = controls::Scale();
        const HDC dc = CreateCompatibleDC(HDC{});
        const HGDIOBJ old = SelectObject(dc, m_font);
        int width = kNarrowest * s;
        int height = 2 * s;
        for (const auto& item : m_items) {
            height += RowHeight(item);
            SIZE size{};
            const std::u16string text(item.text);
            GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
            width = std::max<int>(width, size.cx + 2 * kTextIndent * s);
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        return SIZE{width, height};
    }

    LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_ACTIVATE:
            // The menu takes no activation: its owner keeps the front and the soft keys.
            if ((wParam & 0xFFFF) != WA_INACTIVE && IsWindow(m_owner))
                SetForegroundWindow(m_owner);
            return 0;
        case WM_LBUTTONDOWN: {
            const POINT at = PointOf(lParam);
            RECT client;
            GetClientRect(hwnd, &client);
            if (!PtInRect(&client, at)) {
                DestroyWindow(hwnd);
                return 0;
            }
            m_pressed = Chosen(hwnd, at);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case WM_LBUTTONUP: {
            const int hit = Chosen(hwnd, PointOf(lParam));
            const int pressed = std::exchange(m_pressed, -1);
            InvalidateRect(hwnd, nullptr, FALSE);
            if (hit >= 0 && hit == pressed)
                Choose(hwnd, hit);
            return 0;
        }
        case WM_KEYDOWN:
            // The d-pad walks the items that can be chosen, round from either end; the action key
            // chooses the one it stands on.
            if (wParam == VK_UP || wParam == VK_DOWN) {
                m_hot = Step(m_hot, wParam == VK_UP ? Direction::Up : Direction::Down);
                InvalidateRect(hwnd, nullptr, FALSE);
            } else if (wParam == VK_RETURN && m_hot >= 0) {
                Choose(hwnd, m_hot);
            }
            return 0;
        case WM_CANCELMODE:
            // Its owner lost the front without a tap (another program came forward): the menu goes.
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            if (GetCapture() == hwnd)
                ReleaseCapture();
            // The keys go back where they went, unless the front has moved on meanwhile; then to
            // the window in front.
            if (GetFocus() == hwnd) {
                const HWND front = GetForegroundWindow();
                const bool ownerInFront = front && RootOwner(front) == RootOwner(m_owner);
                const bool backInFront = ownerInFront && IsWindow(m_previousFocus) &&
                                         (m_previousFocus == m_owner || IsChild(m_owner, m_previousFocus));
                SetFocus(backInFront ? m_previousFocus : HWND{});
            }
            return 0;
        case MNM_GETITEMCOUNT:
            return static_cast<LRESULT>(m_items.size());
        case MNM_GETITEM:
            return Describe(hwnd, static_cast<int>(wParam), reinterpret_cast<MENUPOPUPITEM*>(lParam));
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
    }

    // The menu takes the keys while it is open; `previous` had them before.
    void set_previous_focus(HWND previous) { m_previousFocus = previous; }

private:
    enum class Direction { Up, Down };

    // The next item that can be chosen from `from` in `direction`, round from either end; -1 when
    // there is none. From -1, Down gives the first and Up the last.
    int Step(int from, Direction direction) const {
        const int count = static_cast<int>(m_items.size());
        const int step = direction == Direction::Down ? 1 : count - 1;
        int at = from < 0 ? (direction == Direction::Down ? count - 1 : 0) : from;
        for (int tried = 0; tried < count; ++tried) {
            at = (at + step) % count;
            if (Choosable(m_items[static_cast<std::size_t>(at)]))
                return at;
        }
        return -1;
    }

    // The menu goes before the command runs, so a command that opens a dialog finds it gone.
    void Choose(HWND hwnd, int index) {
        const HWND owner = m_owner;
        const UINT command = m_items[static_cast<std::size_t>(index)].command;
        DestroyWindow(hwnd);
        SendMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
    }

    // The window at the root of a top-level window's owners.
    static HWND RootOwner(HWND top) {
        for (HWND owner = GetWindow(top, GW_OWNER); owner; owner = GetWindow(top, GW_OWNER))
            top = owner;
        return top;
    }

    static POINT PointOf(LPARAM where) {
        return POINT{static_cast<short>(LOWORD(static_cast<WPARAM>(where))),
                     static_cast<short>(HIWORD(static_cast<WPARAM>(where)))};
    }

    static int RowHeight(const PopupItemTemplate& item) {
        return ((item.flags & MF_SEPARATOR) ? kSeparatorHeight : kRowHeight) * controls::Scale();
    }

    RECT Row(HWND hwnd, int index) const {
        RECT client;
        GetClientRect(hwnd, &client);
        const int s = controls::Scale();
        int top = client.top + s;
        for (int i = 0; i < index; ++i)
            top += RowHeight(m_items[static_cast<std::size_t>(i)]);
        return RECT{client.left + s, top, client.right - s, top + RowHeight(m_items[static_cast<std::size_t>(index)])};
    }

    static bool Choosable(const PopupItemTemplate& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED)); }

    // The item a tap at `at` would choose, or -1 (separators and grayed items choose nothing).
    int Chosen(HWND hwnd, POINT at) const {
        for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
            if (const RECT row = Row(hwnd, i); PtInRect(&row, at))
                return Choosable(m_items[static_cast<std::size_t>(i)]) ? i : -1;
        return -1;
    }

    LRESULT Describe(HWND hwnd, int index, MENUPOPUPITEM* info) const {
        if (!info || index < 0 || index >= static_cast<int>(m_items.size()))
            return FALSE;
        const PopupItemTemplate& item = m_items[static_cast<std::size_t>(index)];
        info->command = item.command;
        info->flags = item.flags;
        RECT row = Row(hwnd, index);
        POINT topLeft{row.left, row.top};
        POINT bottomRight{row.right, row.bottom};
        ClientToScreen(hwnd, &topLeft);
        ClientToScreen(hwnd, &bottomRight);
        info->rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        if (info->pszText && info->cchText > 0) {
            const std::size_t n = std::min<std::size_t>(item.text.size(), static_cast<std::size_t>(info->cchText - 1));
            std::copy_n(item.text.begin(), n, info->pszText);
            info->pszText[n] = 0;
        }
        return TRUE;
    }

    void Paint(HWND hwnd) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        const int s = controls::Scale();
        controls::FillBox(dc, client, kFrameColour);
        controls::FillBox(dc, RECT{client.left + s, client.top + s, client.right - s, client.bottom - s},
                          controls::kWindowColour);
        controls::SelectedFont font(dc, m_font);
        SetBkMode(dc, TRANSPARENT);
        for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
            const PopupItemTemplate& item = m_items[static_cast<std::size_t>(i)];
            RECT row = Row(hwnd, i);
            if (item.flags & MF_SEPARATOR) {
                const int middle = (row.top + row.bottom) / 2;
                controls::FillBox(dc, RECT{row.left + 4 * s, middle, row.right - 4 * s, middle + s},
                                  controls::kLineColour);
                continue;
            }
            // A press shows where the stylus is; without one, the item the d-pad stands on.
            const bool pressed = m_pressed >= 0 ? i == m_pressed : i == m_hot;
            if (pressed)
                controls::FillBox(dc, row, controls::kHighlightColour);
            SetTextColor(dc, (item.flags & MF_GRAYED) ? kGrayedColour
                                                      : (pressed ? controls::kHighlightTextColour : controls::kTextColour));
            row.left += kTextIndent * s;
            const std::u16string text(item.text);
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &row, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        EndPaint(hwnd, &ps);
    }

    HWND m_owner;
    std::vector<PopupItemTemplate> m_items;
    HFONT m_font;
    int m_pressed = -1;
    int m_hot; // the item the d-pad stands on, -1 for none
    HWND m_previousFocus;
};

bool EnsurePopupClass() {
    WNDCLASS wc;
    if (GetClassInfo(HINSTANCE{}, kPopupMenuClass, &wc))
        return true;
    wc = WNDCLASS{};
    wc.lpszClassName = kPopupMenuClass;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
    return RegisterClass(&wc) != 0;
}

} // namespace

HWND OpenPopupMenu(HWND owner, std::span<const PopupItemTemplate> items, POINT anchor, PopupAlign align) {
    if (items.empty() || !IsWindow(owner) || !EnsurePopupClass())
        return HWND{};
    auto menu = std::make_shared<PopupMenu>(owner, items);
    const SIZE size = menu->Measure();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int left = align == PopupAlign::Left ? anchor.x : anchor.x - size.cx;
    left = std::clamp(left, 0, std::max(0, screenWidth - static_cast<int>(size.cx)));
    const int top = std::max(0, anchor.y - static_cast<int>(size.cy));
    const HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, kPopupMenuClass, u"", WS_POPUP, left, top, size.cx, size.cy, owner,
                                     HMENU{}, HINSTANCE{}, nullptr);
    if (!hwnd)
        return HWND{};
    // The procedure may end its own window: each call keeps the menu alive until it returns.
    SetWindowLong(hwnd, GWL_WNDPROC, [menu](HWND h, UINT m, WPARAM w, LPARAM l) {
        const std::shared_ptr<PopupMenu> keep = menu;
        return keep->Proc(h, m, w, l);
    });
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Every tap goes to the menu while it is open, so one outside it closes it; so do the keys.
    SetCapture(hwnd);
    menu->set_previous_focus(SetFocus(hwnd));
    return hwnd;
}

HWND FindOpenPopupMenu() { return FindWindow(kPopupMenuClass, nullptr); }

} // namespace ce
