/*
 * Runs the pop-up list of a combo box: it paints the entries, tracks the marked row in m_hot and
 * scrolls by changing m_top. It keeps no copy of the entries but reads them through m_combo, which
 * WM_CREATE takes from the creation parameter. The stylus and the keys passed on by the combo box
 * move the mark; a release on a row or Enter ends in ComboBoxControl::Pick, which sets the
 * selection and destroys this window. Each call of Pick is therefore followed at once by a return.
 */
#include "platform/user/ComboDropDown.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/ComboBoxControl.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/StandardControls.h"
#include "platform/user/UserExtras.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ce {

namespace {
constexpr int kTextMargin = 3; // at the first scale
} // namespace

ComboDropDown::ComboDropDown(HWND hwnd) : m_hwnd(hwnd) {}

int ComboDropDown::Count() const { return m_combo ? static_cast<int>(m_combo->entries().size()) : 0; }

// Counts whole rows between the two borders, and at least 1. A client height of 82 with rows of 16
// at scale 1 gives 80 / 16 = 5. The inner max keeps the division from meeting a zero.
int ComboDropDown::Visible() const {
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int item = m_combo ? m_combo->item_height() : 1;
    return std::max(1, (client.bottom - client.top - 2 * controls::Scale()) / std::max(1, item));
}

// Rows count from m_top: with scale 1, rows of 16 and m_top 2, entry 4 spans 33 to 49. An entry
// scrolled out of sight gets a rectangle outside the visible rows.
RECT ComboDropDown::ItemRect(int index) const {
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int border = controls::Scale();
    const int item = m_combo ? m_combo->item_height() : 1;
    const int top = border + (index - m_top) * item;
    return RECT{border, top, client.right - border, top + item};
}

int ComboDropDown::IndexAt(POINT point) const {
    RECT client;
    GetClientRect(m_hwnd, &client);
    if (!controls::Inside(client, point) || !m_combo)
        return -1;
    // Undoes ItemRect: in the same example y 40 gives 2 + 39 / 16 = 4. Blank space below the last
    // entry ends as -1.
    const int index = m_top + (point.y - controls::Scale()) / std::max(1, m_combo->item_height());
    return index >= m_top && index < std::min(Count(), m_top + Visible()) ? index : -1;
}

void ComboDropDown::ScrollTo(int top) {
    // Keeps the last page full: 10 entries with 5 visible allow a top of 5 at most, and a list
    // that fits stays at 0.
    const int clamped = std::clamp(top, 0, std::max(0, Count() - Visible()));
    if (clamped == m_top)
        return;
    m_top = clamped;
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

LRESULT ComboDropDown::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        m_combo = static_cast<ComboBoxControl*>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams);
        // Answering -1 makes the creation fail, so the combo box's Open gets no window and stays
        // closed.
        if (!m_combo)
            return -1;
        // The mark starts on the selection but is separate from it: moving it changes nothing in
        // the combo box until Pick.
        m_hot = m_combo->selection();
        return 0;
    case WM_SIZE:
        // The selection shows when the list opens.
        if (m_hot >= 0)
            ScrollTo(std::min(m_hot, std::max(0, Count() - Visible())));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN: {
        const POINT point = controls::PointOf(lParam);
        RECT client;
        GetClientRect(hwnd, &client);
        if (!controls::Inside(client, point)) {
            // A tap elsewhere only closes the list; the combo box destroys this window.
            m_combo->Pick(-1);
            return 0;
        }
        m_sawDown = true;
        m_dragged = false;
        m_downY = point.y;
        m_downTop = m_top;
        if (const int index = IndexAt(point); index >= 0 && index != m_hot) {
            m_hot = index;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        const POINT point = controls::PointOf(lParam);
        const int item = std::max(1, m_combo->item_height());
        // A drag begins once the stylus is more than half a row away and then lasts until the
        // release, so a tap that wobbles a little still picks.
        if (m_sawDown && Count() > Visible() && (m_dragged || std::abs(point.y - m_downY) > item / 2)) {
            // A drag scrolls a list longer than its window.
            m_dragged = true;
            // Measured from where the stylus went down, so rounding does not pile up. With rows of
            // 16, moving 20 up from a top of 3 gives 3 + 1 = 4: the entries follow the stylus.
            ScrollTo(m_downTop - (point.y - m_downY) / item);
            return 0;
        }
        if (const int index = IndexAt(point); index >= 0 && index != m_hot) {
            m_hot = index;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        const int index = IndexAt(controls::PointOf(lParam));
        m_sawDown = false;
        // The release of the tap that opened the list, over the box, picks nothing; nor does a drag.
        if (std::exchange(m_dragged, false) || index < 0)
            return 0;
        m_combo->Pick(index);
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_DOWN:
        case VK_UP: {
            // From no mark (-1) either arrow goes to entry 0; at the ends the mark stays instead
            // of wrapping.
            const int next = std::clamp(m_hot + (wParam == VK_DOWN ? 1 : -1), 0, std::max(0, Count() - 1));
            if (Count() > 0 && next != m_hot) {
                m_hot = next;
                // Scrolls just far enough: with 5 rows visible from 0, moving to entry 5 makes the
                // top 1.
                if (m_hot < m_top)
                    ScrollTo(m_hot);
                else if (m_hot >= m_top + Visible())
                    ScrollTo(m_hot - Visible() + 1);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        }
        case VK_RETURN:
            // With nothing marked this passes -1, which Pick takes as a cancel.
            m_combo->Pick(m_hot);
            return 0;
        case VK_ESCAPE:
            m_combo->Pick(-1);
            return 0;
        default:
            return 0;
        }
    case LB_GETCOUNT:
        return Count();
    case LB_GETCURSEL:
        // Reports the marked row, which may differ from the combo box's selection while the list
        // is open.
        return m_hot >= 0 ? m_hot : LB_ERR;
    case LB_GETTOPINDEX:
        return m_top;
    case LB_GETTEXTLEN: {
        const int index = static_cast<int>(static_cast<std::int32_t>(wParam));
        if (index < 0 || index >= Count())
            return LB_ERR;
        return static_cast<LRESULT>(m_combo->entries()[static_cast<std::size_t>(index)].text.size());
    }
    case LB_GETTEXT: {
        const int index = static_cast<int>(static_cast<std::int32_t>(wParam));
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (index < 0 || index >= Count() || !buffer)
            return LB_ERR;
        const auto& text = m_combo->entries()[static_cast<std::size_t>(index)].text;
        std::copy(text.begin(), text.end(), buffer);
        buffer[text.size()] = 0;
        return static_cast<LRESULT>(text.size());
    }
    case LB_GETITEMRECT: {
        const int index = static_cast<int>(static_cast<std::int32_t>(wParam));
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (index < 0 || index >= Count() || !rect)
            return LB_ERR;
        *rect = ItemRect(index);
        return TRUE;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void ComboDropDown::OnPaint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_hwnd, &ps);
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int scale = controls::Scale();
    controls::FillBox(dc, client, controls::kWindowColour);
    if (m_combo) {
        controls::SelectedFont font(dc, m_combo->font());
        SetBkMode(dc, TRANSPARENT);
        const int last = std::min(Count(), m_top + Visible());
        for (int index = m_top; index < last; ++index) {
            const RECT row = ItemRect(index);
            const bool hot = index == m_hot;
            if (hot)
                controls::FillBox(dc, row, controls::kHighlightColour);
            SetTextColor(dc, hot ? controls::kHighlightTextColour : controls::kTextColour);
            RECT box{row.left + kTextMargin * scale, row.top, row.right - kTextMargin * scale, row.bottom};
            const auto& text = m_combo->entries()[static_cast<std::size_t>(index)].text;
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box,
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        SCROLLINFO vertical{};
        vertical.nMin = 0;
        // nMax is the last index and nPage the rows in view, the usual scroll bar terms: 10
        // entries and 5 rows give 9 and 5.
        vertical.nMax = std::max(0, Count() - 1);
        vertical.nPage = static_cast<UINT>(Visible());
        vertical.nPos = m_top;
        controls::DrawScrollMarks(dc, client, vertical, SCROLLINFO{});
    }
    controls::DrawFrame(dc, client, controls::kTextColour, scale);
    EndPaint(m_hwnd, &ps);
}

} // namespace ce
