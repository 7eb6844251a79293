/*
 * Keeps a list of tabs and the index of the selected one, and draws them as a strip along one edge
 * of the window. Messages that edit the tabs change m_tabs or m_selected and invalidate the
 * window. Painting, hit testing and TCM_GETITEMRECT share the geometry of Strip and TabRect, which
 * is worked out afresh from client size, style, font and texts, so no layout has to be kept in
 * step. A tap asks the parent before it moves the selection and tells it afterwards, while
 * TCM_SETCURSEL moves it silently.
 */
#include "platform/user/TabControl.h"

#include "platform/user/ControlPainting.h"
#include "platform/user/Rect.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include <algorithm>
#include <utility>

namespace ce {

namespace {

// Lengths at the first scale.
constexpr int kStripHeight = 21;
constexpr int kBorder = 2;
constexpr int kTextHeight = 13;
constexpr int kTextPadding = 6;
constexpr int kFirstTabIndent = 2;
constexpr int kSmallestTab = 36;

constexpr COLORREF kStripColour = RGB(0xD8, 0xDC, 0xE4);
constexpr COLORREF kIdleTabColour = RGB(0xEC, 0xEE, 0xF2);

// size counts the terminator, so at most size - 1 characters are copied: "Network" into 4 places
// gives "Net". With a null buffer or a size below 1 nothing is written.
void CopyText(const std::u16string& text, LPWSTR buffer, int size) {
    if (!buffer || size <= 0)
        return;
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
}

} // namespace

TabControl::TabControl(HWND hwnd) : m_hwnd(hwnd), m_ownFont(controls::MakeFont(kTextHeight * controls::Scale())) {
    m_font = m_ownFont;
}

// Only the font made by the constructor is deleted; one given with WM_SETFONT stays with its
// giver.
TabControl::~TabControl() { DeleteObject(m_ownFont); }

LRESULT TabControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    // OnPaint fills the whole client area, so erasing it first would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        // A zero handle brings back the control's own font, and WM_GETFONT answers 0 while that
        // one is in use.
        m_font = wParam ? HFONT{static_cast<std::uint32_t>(wParam)} : m_ownFont;
        if (LOWORD(static_cast<WPARAM>(lParam)))
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return m_font == m_ownFont ? 0 : static_cast<LRESULT>(m_font.value);
    case WM_LBUTTONDOWN:
        return OnButtonDown(lParam);
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(m_tabs.size());
    case TCM_INSERTITEM:
        return OnInsertItem(static_cast<int>(wParam), reinterpret_cast<const TCITEM*>(lParam));
    case TCM_DELETEITEM:
        return OnDeleteItem(static_cast<int>(wParam));
    case TCM_DELETEALLITEMS:
        m_tabs.clear();
        m_selected = -1;
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    case TCM_GETITEM:
        return OnGetItem(static_cast<int>(wParam), reinterpret_cast<TCITEM*>(lParam));
    case TCM_SETITEM:
        return OnSetItem(static_cast<int>(wParam), reinterpret_cast<const TCITEM*>(lParam));
    case TCM_GETCURSEL:
        return m_selected;
    case TCM_SETCURSEL:
        return OnSetCurSel(static_cast<int>(wParam));
    case TCM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !Valid(static_cast<int>(wParam)))
            return FALSE;
        *rect = TabRect(static_cast<int>(wParam));
        return TRUE;
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        const int hit = HitTest(info->pt);
        info->flags = hit >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
        return hit;
    }
    case TCM_ADJUSTRECT:
        OnAdjustRect(wParam != 0, reinterpret_cast<RECT*>(lParam));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT TabControl::OnInsertItem(int index, const TCITEM* item) {
    if (!item || index < 0)
        return -1;
    // An index past the end appends: 10 with three tabs becomes 3, and the clamped value is what
    // the caller gets back.
    index = std::min(index, static_cast<int>(m_tabs.size()));
    Tab tab;
    if ((item->mask & TCIF_TEXT) && item->pszText)
        tab.text = item->pszText;
    if (item->mask & TCIF_PARAM)
        tab.data = item->lParam;
    if (item->mask & TCIF_IMAGE)
        tab.image = item->iImage;
    m_tabs.insert(m_tabs.begin() + index, std::move(tab));
    // The first tab is selected as it arrives; later ones keep the selection on its tab.
    if (m_selected < 0)
        m_selected = 0;
    else if (index <= m_selected)
        ++m_selected;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return index;
}

LRESULT TabControl::OnDeleteItem(int index) {
    if (!Valid(index))
        return FALSE;
    // With tab 2 selected, deleting tab 0 moves the selection to 1, where the same tab now is;
    // deleting tab 2 itself leaves none selected.
    m_tabs.erase(m_tabs.begin() + index);
    if (index == m_selected)
        m_selected = -1;
    else if (index < m_selected)
        --m_selected;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT TabControl::OnGetItem(int index, TCITEM* item) const {
    if (!item || !Valid(index))
        return FALSE;
    const Tab& tab = m_tabs[static_cast<std::size_t>(index)];
    if (item->mask & TCIF_TEXT)
        CopyText(tab.text, item->pszText, item->cchTextMax);
    if (item->mask & TCIF_PARAM)
        item->lParam = tab.data;
    if (item->mask & TCIF_IMAGE)
        item->iImage = tab.image;
    if (item->mask & TCIF_STATE)
        item->dwState = 0;
    return TRUE;
}

LRESULT TabControl::OnSetItem(int index, const TCITEM* item) {
    if (!item || !Valid(index))
        return FALSE;
    Tab& tab = m_tabs[static_cast<std::size_t>(index)];
    // A null text with TCIF_TEXT empties the label; fields outside the mask keep their values.
    if (item->mask & TCIF_TEXT)
        tab.text = item->pszText ? std::u16string(item->pszText) : std::u16string();
    if (item->mask & TCIF_PARAM)
        tab.data = item->lParam;
    if (item->mask & TCIF_IMAGE)
        tab.image = item->iImage;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return TRUE;
}

// Returns the index selected before, which is -1 when there was none. A bad index gives -1 too and
// leaves the selection alone.
LRESULT TabControl::OnSetCurSel(int index) {
    if (!Valid(index))
        return -1;
    const int previous = std::exchange(m_selected, index);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return previous;
}

LRESULT TabControl::OnButtonDown(LPARAM where) {
    // The coordinates are signed 16-bit halves: 0xFFFB must become -5, not 65531.
    const POINT point{static_cast<short>(LOWORD(static_cast<WPARAM>(where))),
                      static_cast<short>(HIWORD(static_cast<WPARAM>(where)))};
    const int hit = HitTest(point);
    if (hit < 0 || hit == m_selected)
        return 0;
    // The owner may keep its page (one whose values do not check): TRUE to TCN_SELCHANGING refuses.
    if (Notify(TCN_SELCHANGING))
        return 0;
    // The owner's answer may have changed the tabs.
    if (!IsWindow(m_hwnd) || !Valid(hit))
        return 0;
    // The index is set before TCN_SELCHANGE, so a parent that sends TCM_GETCURSEL from its handler
    // gets the new tab.
    m_selected = hit;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    Notify(TCN_SELCHANGE);
    return 0;
}

// Converts between the outer rectangle and the display area inside it, with sign choosing the
// direction. At scale 1 with tabs on top, 0,0,200,100 shrinks to 2,23,198,98, and larger turns
// that back into 0,0,200,100.
void TabControl::OnAdjustRect(bool larger, RECT* rect) const {
    if (!rect)
        return;
    const int s = controls::Scale();
    const int border = kBorder * s;
    const int strip = kStripHeight * s;
    const int sign = larger ? -1 : 1;
    rect->left += sign * border;
    rect->right -= sign * border;
    if (AtBottom()) {
        rect->top += sign * border;
        rect->bottom -= sign * (border + strip);
    } else {
        rect->top += sign * (border + strip);
        rect->bottom -= sign * border;
    }
}

bool TabControl::AtBottom() const { return (GetWindowLong(m_hwnd, GWL_STYLE) & TCS_BOTTOM) != 0; }

// The strip lies one border in from its edge. At scale 1 and a client height of 100 it spans 2 to
// 23 at the top, or 77 to 98 at the bottom.
RECT TabControl::Strip() const {
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int s = controls::Scale();
    const int border = kBorder * s;
    const int strip = kStripHeight * s;
    if (AtBottom())
        return RECT{client.left, client.bottom - border - strip, client.right, client.bottom - border};
    return RECT{client.left, client.top + border, client.right, client.top + border + strip};
}

// index must be valid: the loop has no other end and would read past m_tabs. The tabs before it
// are measured too, since their widths decide where it starts. At scale 1 a text 20 wide needs 32,
// is raised to 36 and, as the first tab, spans 4 to 40.
RECT TabControl::TabRect(int index) const {
    const RECT strip = Strip();
    const int s = controls::Scale();
    int x = strip.left + (kBorder + kFirstTabIndent) * s;
    for (int i = 0;; ++i) {
        const int width = std::max(MeasureText(m_tabs[static_cast<std::size_t>(i)].text) + 2 * kTextPadding * s,
                                   kSmallestTab * s);
        if (i == index)
            return RECT{x, strip.top, x + width, strip.bottom};
        x += width;
    }
}

// PtInRect leaves out the right and bottom edges, so the point where two tabs meet belongs to the
// right-hand one.
int TabControl::HitTest(POINT point) const {
    for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i)
        if (const RECT tab = TabRect(i); PtInRect(&tab, point))
            return i;
    return -1;
}

// SendMessage returns only after the parent has handled the note, so a local NMHDR is enough.
// Without a parent the answer is 0, which OnButtonDown takes as consent.
int TabControl::Notify(UINT code) const {
    const HWND parent = GetParent(m_hwnd);
    if (!parent)
        return 0;
    NMHDR note;
    note.hwndFrom = m_hwnd;
    note.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    note.code = code;
    return static_cast<int>(SendMessage(parent, WM_NOTIFY, note.idFrom, reinterpret_cast<LPARAM>(&note)));
}

// Uses a memory DC because widths are needed outside WM_PAINT too. The old font goes back before
// DeleteDC so that m_font is not left selected in it.
int TabControl::MeasureText(const std::u16string& text) const {
    const HDC dc = CreateCompatibleDC(HDC{});
    const HGDIOBJ old = SelectObject(dc, m_font);
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

void TabControl::OnPaint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_hwnd, &ps);
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int s = controls::Scale();
    const bool bottom = AtBottom();
    const RECT strip = Strip();
    // Background, strip and line go down before the tabs, because the selected tab's face has to
    // cover its part of the line.
    controls::FillBox(dc, client, controls::kWindowColour);
    controls::FillBox(dc, RECT{client.left, strip.top, client.right, strip.bottom}, kStripColour);
    // The line between the display area and the tabs; the selected tab breaks through it.
    const int edge = bottom ? strip.top : strip.bottom - s;
    controls::FillBox(dc, RECT{client.left, edge, client.right, edge + s}, controls::kLineColour);
    controls::SelectedFont font(dc, m_font);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
        RECT tab = TabRect(i);
        const bool selected = i == m_selected;
        // The selected tab joins the display area; the others sit back from it.
        RECT face = tab;
        if (!selected) {
            if (bottom)
                face.top += s;
            else
                face.bottom -= s;
        }
        // A bottom tab that is not selected also ends one line short at its outer edge, so the
        // selected one reaches further out.
        if (bottom)
            face.bottom -= selected ? 0 : s;
        controls::FillBox(dc, face, selected ? controls::kWindowColour : kIdleTabColour);
        controls::FillBox(dc, RECT{face.left, face.top, face.left + s, face.bottom}, controls::kLineColour);
        controls::FillBox(dc, RECT{face.right - s, face.top, face.right, face.bottom}, controls::kLineColour);
        if (bottom)
            controls::FillBox(dc, RECT{face.left, face.bottom - s, face.right, face.bottom}, controls::kLineColour);
        else
            controls::FillBox(dc, RECT{face.left, face.top, face.right, face.top + s}, controls::kLineColour);
        SetTextColor(dc, controls::kTextColour);
        const Tab& t = m_tabs[static_cast<std::size_t>(i)];
        DrawText(dc, t.text.c_str(), static_cast<int>(t.text.size()), &face,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(m_hwnd, &ps);
}

} // namespace ce
