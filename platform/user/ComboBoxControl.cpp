/*
 * Runs a drop-down list from its window procedure: messages change the entries and the selection,
 * and the box paints the selected entry's text. Open creates the pop-up list and hands it this
 * object, so that the list can read the entries and report back through Pick; Close destroys it
 * and tells the parent according to how it ended. SetSelection keeps m_selection, the window's
 * text and an open list in step. m_dropDown doubles as the open state, and m_selection is -1 or an
 * index into m_entries.
 */
#include "platform/user/ComboBoxControl.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Strings.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/DialogManager.h"
#include "platform/user/StandardControls.h"
#include "platform/user/UserExtras.h"

#include <algorithm>

namespace ce {

namespace {

constexpr int kItemPadding = 4; // added to the font's height for one entry, at the first scale
constexpr int kTextMargin = 3;

// Indexes travel as a WPARAM but may be negative. Narrowing to 32 bits first turns 0xFFFFFFFF into
// -1 even where WPARAM is 64 bits wide.
int Signed(WPARAM value) { return static_cast<int>(static_cast<std::int32_t>(value)); }

bool StartsWithIgnoringCase(const std::u16string& text, const std::u16string& prefix) {
    return text.size() >= prefix.size() && EqualIgnoringCase(std::u16string_view(text).substr(0, prefix.size()), prefix);
}

} // namespace

ComboBoxControl::ComboBoxControl(HWND hwnd) : m_hwnd(hwnd) {}

ComboBoxControl::~ComboBoxControl() = default;

// A font height of 24 at scale 2 gives 24 + 4 * 2 = 32. The open list uses the same value for its
// rows, so DropRect and the list agree on how many fit.
int ComboBoxControl::item_height() const { return m_font.Height() + kItemPadding * controls::Scale(); }

int ComboBoxControl::BoxHeight() const { return item_height() + 2 * controls::Scale(); }

LRESULT ComboBoxControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        m_totalHeight = reinterpret_cast<const CREATESTRUCT*>(lParam)->cy;
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase as done: OnPaint fills the whole client area itself, and erasing first
        // would only add flicker.
        return 1;
    case WM_SIZE:
        // FitBox's own resize also lands here and must not count as a new total height, or the
        // list would lose its room.
        if (!m_fitting) {
            const int height = HIWORD(static_cast<WPARAM>(lParam));
            // A height equal to the box says nothing about the list, so the remembered total
            // stays. With a box of 18, a resize to 100 stores 100 and then shrinks the window to
            // 18.
            if (height != BoxHeight())
                m_totalHeight = height;
            FitBox();
        }
        return 0;
    case WM_SETFONT:
        m_font.Set(HFONT{static_cast<std::uint32_t>(wParam)});
        FitBox();
        if (LOWORD(static_cast<WPARAM>(lParam)))
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(m_font.given().value);
    case WM_SETTEXT: {
        // A drop-down list shows only its entries: a text selects the entry that has it.
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // The search ignores case but needs the whole text. A null or unknown text leaves the
        // selection as it was.
        const int index = text ? Find(-1, text, true) : -1;
        if (index < 0)
            return CB_ERR;
        SetSelection(index);
        return TRUE;
    }
    case WM_ENABLE:
        if (!wParam)
            Close(Closing::Cancelled);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        m_focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        controls::NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        Close(Closing::Cancelled);
        InvalidateRect(hwnd, nullptr, FALSE);
        controls::NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        if (!IsWindowEnabled(hwnd))
            return 0;
        SetFocus(hwnd);
        if (m_dropDown)
            Close(Closing::Cancelled);
        else
            Open();
        return 0;
    case WM_KEYDOWN:
        // The focus stays on the box while the list is open, so keys arrive here and are passed on
        // to the list.
        if (m_dropDown)
            return SendMessage(m_dropDown, message, wParam, lParam);
        // With the list closed the arrows change the selection at once, without wrapping. From -1,
        // Down selects entry 0 and Up does nothing.
        if (wParam == VK_DOWN && m_selection + 1 < static_cast<int>(m_entries.size()))
            SelectByUser(m_selection + 1);
        else if (wParam == VK_UP && m_selection > 0)
            SelectByUser(m_selection - 1);
        return 0;
    case WM_GETDLGCODE: {
        // An open list takes Enter (pick) and Escape (close) before the dialog does.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        const bool listKey = msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
        return DLGC_WANTCHARS | DLGC_WANTARROWS | (m_dropDown && listKey ? DLGC_WANTMESSAGE : 0);
    }
    case WM_DESTROY:
        Close(Closing::Quietly);
        return 0;
    case CB_ADDSTRING: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        if (!text)
            return CB_ERR;
        int index = static_cast<int>(m_entries.size());
        // upper_bound puts a new text after entries equal to it: adding "APPLE" to "apple", "pear"
        // gives index 1. It relies on the entries being in case-blind order already.
        if (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & CBS_SORT)
            index = static_cast<int>(std::upper_bound(m_entries.begin(), m_entries.end(), std::u16string_view(text),
                                                      [](std::u16string_view t, const Entry& e) {
                                                          return CompareIgnoringCase(t, e.text) < 0;
                                                      }) -
                                     m_entries.begin());
        return Insert(index, text);
    }
    case CB_INSERTSTRING: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        const int index = Signed(wParam);
        // Valid positions are 0 to the entry count, the count itself meaning the end, as does -1.
        // CBS_SORT is not consulted here.
        if (!text || index < -1 || index > static_cast<int>(m_entries.size()))
            return CB_ERR;
        return Insert(index == -1 ? static_cast<int>(m_entries.size()) : index, text);
    }
    case CB_DELETESTRING:
        return Delete(Signed(wParam));
    case CB_RESETCONTENT:
        // The list goes before the entries it reads, and the parent is not told.
        Close(Closing::Quietly);
        m_entries.clear();
        m_selection = -1;
        ShowSelectionText();
        return CB_OKAY;
    case CB_GETCOUNT:
        return static_cast<LRESULT>(m_entries.size());
    case CB_GETCURSEL:
        return m_selection;
    case CB_SETCURSEL:
        // A selection made by the program sends no CBN_SELCHANGE; SelectByUser and Pick do that.
        // An index out of range, -1 included, clears the selection and returns CB_ERR.
        return SetSelection(Signed(wParam));
    case CB_GETLBTEXT: {
        const int index = Signed(wParam);
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        // The caller's buffer needs room for the text and a terminating zero, one unit more than
        // CB_GETLBTEXTLEN reports. The length returned leaves the zero out.
        if (index < 0 || index >= static_cast<int>(m_entries.size()) || !buffer)
            return CB_ERR;
        const auto& text = m_entries[static_cast<std::size_t>(index)].text;
        std::copy(text.begin(), text.end(), buffer);
        buffer[text.size()] = 0;
        return static_cast<LRESULT>(text.size());
    }
    case CB_GETLBTEXTLEN: {
        const int index = Signed(wParam);
        if (index < 0 || index >= static_cast<int>(m_entries.size()))
            return CB_ERR;
        return static_cast<LRESULT>(m_entries[static_cast<std::size_t>(index)].text.size());
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        return text ? Find(Signed(wParam), text, message == CB_FINDSTRINGEXACT) : CB_ERR;
    }
    case CB_SELECTSTRING: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        const int index = text ? Find(Signed(wParam), text, false) : -1;
        if (index < 0)
            return CB_ERR;
        SetSelection(index);
        return index;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            Open();
        else
            Close(Closing::ByProgram);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_dropDown ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return CB_ERR;
        GetWindowRect(hwnd, rect);
        // Reports the box plus the list height asked for, open or not. DropRect may place the real
        // list above the box or make it shorter.
        rect->bottom = rect->top + std::max(m_totalHeight, BoxHeight());
        return CB_OKAY;
    }
    case CB_GETITEMDATA: {
        const int index = Signed(wParam);
        if (index < 0 || index >= static_cast<int>(m_entries.size()))
            return CB_ERR;
        return m_entries[static_cast<std::size_t>(index)].data;
    }
    case CB_SETITEMDATA: {
        const int index = Signed(wParam);
        if (index < 0 || index >= static_cast<int>(m_entries.size()))
            return CB_ERR;
        m_entries[static_cast<std::size_t>(index)].data = lParam;
        return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
        return item_height();
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Expects an index already checked to lie between 0 and the count. A selection at or after that
// place moves with its entry: inserting at 2 while entry 2 is selected makes the selection 3.
LRESULT ComboBoxControl::Insert(int index, const std::u16string& text) {
    m_entries.insert(m_entries.begin() + index, Entry{text, 0});
    if (m_selection >= index)
        ++m_selection;
    if (m_dropDown)
        InvalidateRect(m_dropDown, nullptr, FALSE);
    return index;
}

// Returns the number of entries left. Removing the selected entry clears the selection and the
// box's text; removing an earlier one shifts the index, so 3 becomes 2 and still names the same
// entry.
LRESULT ComboBoxControl::Delete(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return CB_ERR;
    m_entries.erase(m_entries.begin() + index);
    if (m_selection == index) {
        m_selection = -1;
        ShowSelectionText();
    } else if (m_selection > index) {
        --m_selection;
    }
    if (m_dropDown)
        InvalidateRect(m_dropDown, nullptr, FALSE);
    return static_cast<LRESULT>(m_entries.size());
}

LRESULT ComboBoxControl::SetSelection(int index) {
    // An index outside the entries is not refused but becomes -1, which blanks the box. The CB_ERR
    // returned then also answers a deliberate -1.
    const bool valid = index >= 0 && index < static_cast<int>(m_entries.size());
    m_selection = valid ? index : -1;
    ShowSelectionText();
    if (m_dropDown)
        InvalidateRect(m_dropDown, nullptr, FALSE);
    return valid ? index : CB_ERR;
}

int ComboBoxControl::Find(int start, const std::u16string& text, bool whole) const {
    const int count = static_cast<int>(m_entries.size());
    if (count == 0)
        return CB_ERR;
    // After `start`, round to it again; from the first entry when there is no such start.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    // For 4 entries and start 2 the order is 3, 0, 1, 2, so the start itself is tried last. With
    // start 3, first is 4 and the modulo brings it back to 0.
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        const auto& entry = m_entries[static_cast<std::size_t>(index)].text;
        if (whole ? EqualIgnoringCase(entry, text) : StartsWithIgnoringCase(entry, text))
            return index;
    }
    return CB_ERR;
}

void ComboBoxControl::SelectByUser(int index) {
    const int old = m_selection;
    SetSelection(index);
    if (m_selection != old)
        controls::NotifyParent(m_hwnd, CBN_SELCHANGE);
}

void ComboBoxControl::ShowSelectionText() {
    // The window's text is the selected entry's, so GetWindowText reads what the box shows.
    const std::u16string text = m_selection >= 0 ? m_entries[static_cast<std::size_t>(m_selection)].text : u"";
    // Goes straight to DefWindowProc because a WM_SETTEXT sent to the window would land in
    // WindowProc, which searches the entries, calls SetSelection and so comes back here.
    DefWindowProc(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ComboBoxControl::FitBox() {
    RECT rect;
    GetClientRect(m_hwnd, &rect);
    if (rect.bottom - rect.top == BoxHeight())
        return;
    // SetWindowPos brings a WM_SIZE back to this control; the flag makes WindowProc ignore it
    // until the call returns.
    m_fitting = true;
    SetWindowPos(m_hwnd, HWND{}, 0, 0, rect.right - rect.left, BoxHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_fitting = false;
}

RECT ComboBoxControl::DropRect() const {
    RECT box;
    GetWindowRect(m_hwnd, &box);
    const int border = controls::Scale();
    const int item = item_height();
    // An empty list still opens with room for one row.
    const int count = std::max(1, static_cast<int>(m_entries.size()));
    // With scale 1, rows of 16 and a box of 18, a total height of 100 asks for 82. A total no
    // higher than the box still asks for one row and its borders.
    const int asked = std::max(item + 2 * border, m_totalHeight - BoxHeight());
    const bool integral = !(static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE)) & CBS_NOINTEGRALHEIGHT);
    // Cuts the height to the room, then to whole rows unless CBS_NOINTEGRALHEIGHT is set, then to
    // the entries there are. Asked 82 and room 60 give (60 - 2) / 16 = 3 rows, so 50; with two
    // entries it is 34.
    auto fit = [&](int room) {
        int height = std::min(asked, room);
        if (integral)
            height = std::max(1, (height - 2 * border) / item) * item + 2 * border;
        return std::min(height, count * item + 2 * border);
    };
    const int screen = GetSystemMetrics(SM_CYSCREEN);
    const int below = screen - box.bottom;
    const int above = box.top;
    // Under the box, or above it when it fits there and not below.
    if (fit(below) >= std::min(asked, count * item + 2 * border) || below >= above) {
        const int height = fit(below);
        return RECT{box.left, box.bottom, box.right, box.bottom + height};
    }
    const int height = fit(above);
    return RECT{box.left, box.top - height, box.right, box.top};
}

void ComboBoxControl::Open() {
    if (m_dropDown || !IsWindowEnabled(m_hwnd))
        return;
    // Sent before anything is measured, so that entries the parent adds in its handler are counted
    // by DropRect.
    controls::NotifyParent(m_hwnd, CBN_DROPDOWN);
    // The handler may have opened the list or destroyed the window, so both are tested again.
    if (m_dropDown || !IsWindow(m_hwnd))
        return;
    const RECT r = DropRect();
    // Passing this lets the list's WM_CREATE find its combo box. m_dropDown is set after creation
    // has succeeded, so a failure leaves the control closed.
    const HWND dropDown = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, WC_COMBOLBOX, u"",
                                         WS_POPUP | WS_BORDER, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                         m_hwnd, HMENU{}, HINSTANCE{}, this);
    if (!dropDown)
        return;
    m_dropDown = dropDown;
    SetWindowPos(dropDown, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(dropDown, SW_SHOWNA);
    // The list holds the stylus: a tap anywhere reaches it, so a tap elsewhere can close it.
    SetCapture(dropDown);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ComboBoxControl::Close(Closing how) {
    if (!m_dropDown)
        return;
    const HWND dropDown = m_dropDown;
    // Cleared before the window is torn down: a Close reached from within the calls below, or from
    // the parent's handlers, then returns at once and nothing is sent twice.
    m_dropDown = HWND{};
    if (GetCapture() == dropDown)
        ReleaseCapture();
    DestroyWindow(dropDown);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    switch (how) {
    case Closing::Picked:
        controls::NotifyParent(m_hwnd, CBN_SELENDOK);
        controls::NotifyParent(m_hwnd, CBN_CLOSEUP);
        break;
    case Closing::Cancelled:
        controls::NotifyParent(m_hwnd, CBN_SELENDCANCEL);
        controls::NotifyParent(m_hwnd, CBN_CLOSEUP);
        break;
    case Closing::ByProgram:
        controls::NotifyParent(m_hwnd, CBN_CLOSEUP);
        break;
    case Closing::Quietly:
        break;
    }
}

void ComboBoxControl::Pick(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) {
        Close(Closing::Cancelled);
        return;
    }
    // Kept from before SetSelection, so that picking the entry already selected closes the list
    // with CBN_SELENDOK but sends no CBN_SELCHANGE.
    const int old = m_selection;
    SetSelection(index);
    Close(Closing::Picked);
    // Last, so that the parent's handler finds the list closed and the new entry shown.
    if (m_selection != old)
        controls::NotifyParent(m_hwnd, CBN_SELCHANGE);
}

void ComboBoxControl::OnPaint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_hwnd, &ps);
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int scale = controls::Scale();
    const bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    {
        // The inner block ends this object's life before EndPaint gives the device context back.
        controls::SelectedFont font(dc, m_font.get());
        const controls::ControlColours colours =
            controls::AskColours(m_hwnd, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, controls::kTextColour,
                                 enabled ? controls::kWindowColour : controls::kHeaderColour);
        controls::FillBackground(dc, client, colours);
        // The arrow's field is square unless that takes more than half the width: a client area of
        // 100 by 18 gives 18, one of 30 by 18 gives 15.
        const int arrowWidth = std::min<int>(client.bottom - client.top, (client.right - client.left) / 2);
        const RECT arrow{client.right - arrowWidth, client.top, client.right, client.bottom};
        controls::FillBox(dc, arrow, m_dropDown ? controls::kHighlightColour : controls::kFaceColour);
        controls::DrawDropArrow(dc, RECT{arrow.left + 3 * scale, arrow.top + 3 * scale, arrow.right - 3 * scale,
                                         arrow.bottom - 3 * scale},
                                m_dropDown ? controls::kHighlightTextColour
                                           : enabled ? controls::kTextColour : controls::kDisabledTextColour);
        RECT field{client.left + scale, client.top + scale, arrow.left, client.bottom - scale};
        // The focused box shows its entry highlighted, as the platform's drop-down lists do.
        const bool highlight = m_focused && !m_dropDown && enabled;
        if (highlight)
            controls::FillBox(dc, field, controls::kHighlightColour);
        SetTextColor(dc, !enabled ? controls::kDisabledTextColour
                                  : highlight ? controls::kHighlightTextColour : colours.text);
        if (m_selection >= 0) {
            const auto& text = m_entries[static_cast<std::size_t>(m_selection)].text;
            RECT box{field.left + kTextMargin * scale, field.top, field.right - scale, field.bottom};
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box,
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        controls::DrawFrame(dc, client, m_focused ? controls::kHighlightColour : controls::kLineColour);
    }
    EndPaint(m_hwnd, &ps);
}

} // namespace ce
