/*
 * Runs a one-line text field from its window messages. The text itself is the window's, and
 * methods fetch a fresh copy when they need it; the anchor, caret, scroll offset, font, limit and
 * flags live in the object. Typing, backspace, Delete and EM_REPLACESEL all end in
 * ReplaceSelection, while WM_SETTEXT stores directly. Positions count UTF-16 units, the scroll
 * offset counts pixels. A change stores the text first, then places the caret, then lets
 * KeepCaretVisible work out the scroll from both, and tells the parent EN_CHANGE last.
 */
#include "platform/user/EditControl.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/DialogManager.h"
#include "platform/user/StandardControls.h"
#include "platform/user/UserExtras.h"

#include <algorithm>

namespace ce {

namespace {

constexpr int kMargin = 3; // between the frame and the text, at the first scale
constexpr UINT kKeyEnd = 0x23;
constexpr UINT kKeyHome = 0x24;
constexpr UINT kKeyDelete = 0x2E;

// A character above U+FFFF takes two units, high half first: U+1F600 is D83D then DE00. The two
// ranges do not overlap, so one unit alone tells which half it is.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One step left or right over the text, a surrogate pair being one character.
int StepBack(const std::u16string& text, int at) {
    if (at <= 0)
        return 0;
    // From index 3, after an "a" and a pair, this steps back to 1. The test for at >= 2 comes
    // first so that nothing before the start is read.
    return at >= 2 && IsLowSurrogate(text[at - 1]) && IsHighSurrogate(text[at - 2]) ? at - 2 : at - 1;
}
int StepForward(const std::u16string& text, int at) {
    const int size = static_cast<int>(text.size());
    if (at >= size)
        return size;
    return at + 1 < size && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]) ? at + 2 : at + 1;
}

} // namespace

EditControl::EditControl(HWND hwnd) : m_hwnd(hwnd), m_limit(kEditDefaultLimit) {}

std::u16string EditControl::Text() const {
    // One unit more than the length, for the terminating null. The resize then cuts to the count
    // copied: "abc" needs 4 units and ends as 3.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLength(m_hwnd)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowText(m_hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void EditControl::Store(const std::u16string& text) {
    // Goes straight to DefWindowProc. SetWindowText would come back through WindowProc as
    // WM_SETTEXT, which moves the caret to the end, clears the modified flag and sends EN_CHANGE.
    DefWindowProc(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool EditControl::ReadOnly() const { return (static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE)) & ES_READONLY) != 0; }

LRESULT EditControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Reported as done because OnPaint fills the whole client area itself.
        return 1;
    case WM_SETFONT:
        m_font.Set(HFONT{static_cast<std::uint32_t>(wParam)});
        // Widths change with the font, so the scroll offset is worked out again once the new font
        // is set.
        KeepCaretVisible();
        if (LOWORD(static_cast<WPARAM>(lParam)))
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(m_font.given().value);
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        Store(text ? std::u16string(text) : std::u16string());
        const int end = GetWindowTextLength(hwnd);
        // The old positions could lie past the end of a shorter text, so both move before
        // KeepCaretVisible uses them. All state is settled before EN_CHANGE, since the parent may
        // query the control while handling it.
        m_anchor = m_caret = end;
        m_scroll = 0;
        m_modified = false;
        KeepCaretVisible();
        InvalidateRect(hwnd, nullptr, FALSE);
        controls::NotifyParent(hwnd, EN_CHANGE);
        return TRUE;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        m_focused = true;
        KeepCaretVisible();
        InvalidateRect(hwnd, nullptr, FALSE);
        controls::NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        controls::NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        if (!IsWindowEnabled(hwnd))
            return 0;
        // Taken before SetFocus: gaining the focus runs KeepCaretVisible, which may change
        // m_scroll, and the point would then be measured against text the user did not click on.
        const int at = CaretFromPoint(controls::PointOf(lParam).x);
        SetFocus(hwnd);
        SetSelection(at, at);
        return 0;
    }
    case WM_CHAR:
        OnChar(static_cast<char16_t>(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_GETDLGCODE:
        // One line: Enter, Tab and Escape are the dialog's.
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case EM_GETSEL: {
        const DWORD start = static_cast<DWORD>(SelectionStart());
        const DWORD end = static_cast<DWORD>(SelectionEnd());
        // Either pointer may be null. The return value has 16 bits for each end, so an end beyond
        // 65535 is exact only through the pointers.
        if (auto* out = reinterpret_cast<DWORD*>(wParam))
            *out = start;
        if (auto* out = reinterpret_cast<DWORD*>(lParam))
            *out = end;
        return static_cast<LRESULT>(MAKELPARAM(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                                               static_cast<WORD>(std::min<DWORD>(end, 0xFFFF))) &
                                    0xFFFFFFFF);
    }
    case EM_SETSEL: {
        const int size = GetWindowTextLength(hwnd);
        const auto start = static_cast<int>(static_cast<std::int32_t>(wParam));
        const auto end = static_cast<int>(static_cast<std::int32_t>(lParam));
        if (start == -1) {
            // No selection: the caret stays where it is.
            SetSelection(m_caret, m_caret);
            return 0;
        }
        // A negative or too large end means the end of the text, so 0 and -1 select everything.
        // The order is kept: 5 and 2 put the anchor at 5 and the caret at 2.
        const int to = end < 0 || end > size ? size : end;
        SetSelection(std::clamp(start, 0, size), to);
        return 0;
    }
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // Does not count as the user's edit, so the modified flag stays as it was. The read-only
        // style is not consulted here.
        ReplaceSelection(text ? std::u16string(text) : std::u16string(), false);
        return 0;
    }
    case EM_LIMITTEXT:
        // Zero asks for the largest limit, and larger values are cut to it. Text already longer
        // than the new limit is left alone.
        m_limit = wParam == 0 || wParam > static_cast<WPARAM>(kEditLargestLimit) ? kEditLargestLimit
                                                                                    : static_cast<int>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return m_limit;
    case EM_GETMODIFY:
        return m_modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        // The style bit is the only record of this state; ReadOnly() reads it afresh each time.
        // The repaint is needed because the background colour depends on it.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Cuts the new text twice, to the limit and then to the box, before storing anything. The result
// says whether text went in, not whether anything changed: deleting a selection returns false.
bool EditControl::ReplaceSelection(std::u16string text, bool byUser) {
    std::u16string current = Text();
    const int start = SelectionStart();
    const int end = SelectionEnd();
    // Noted before the cuts, to tell a text cut down to nothing from a call that means to delete.
    const bool asked = !text.empty();
    const int kept = static_cast<int>(current.size()) - (end - start);
    // The selection makes room for its replacement: with a limit of 10 and 8 units of which 3 are
    // selected, 5 stay and 5 may go in. WM_SETTEXT can leave more than the limit, hence the floor
    // of 0.
    int room = std::max(0, m_limit - kept);
    if (static_cast<int>(text.size()) > room) {
        // Never half a surrogate pair.
        if (room > 0 && IsHighSurrogate(text[static_cast<std::size_t>(room) - 1]))
            --room;
        text.resize(static_cast<std::size_t>(room));
        controls::NotifyParent(m_hwnd, EN_MAXTEXT);
    }
    if (!(static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE)) & ES_AUTOHSCROLL)) {
        // The text stops where the box ends.
        const int width = TextBox().right - TextBox().left;
        // Each pass drops one whole character from the end of the new text and measures the entire
        // result again, since what follows the selection takes space too. A deletion skips the
        // loop, so it works even when the text is wider than the box.
        while (!text.empty()) {
            std::u16string candidate = current;
            candidate.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
            if (TextWidth(candidate) <= width)
                break;
            text.resize(static_cast<std::size_t>(StepBack(text, static_cast<int>(text.size()))));
            if (text.empty())
                controls::NotifyParent(m_hwnd, EN_MAXTEXT);
        }
    }
    // Typing that does not fit leaves the text as it was, selection and all.
    if (text.empty() && (asked || start == end))
        return false;
    current.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
    Store(current);
    m_anchor = m_caret = start + static_cast<int>(text.size());
    if (byUser)
        m_modified = true;
    KeepCaretVisible();
    InvalidateRect(m_hwnd, nullptr, FALSE);
    controls::NotifyParent(m_hwnd, EN_CHANGE);
    return !text.empty();
}

void EditControl::OnChar(char16_t ch) {
    if (!IsWindowEnabled(m_hwnd) || ReadOnly())
        return;
    // Backspace is 0x08, so it has to come before the test that drops control characters. With
    // nothing selected, the anchor steps back one character, and ReplaceSelection removes what now
    // lies between anchor and caret.
    if (ch == VK_BACK) {
        m_pendingHigh = 0;
        if (SelectionStart() == SelectionEnd()) {
            if (m_caret == 0)
                return;
            m_anchor = StepBack(Text(), m_caret);
        }
        ReplaceSelection({}, true);
        return;
    }
    // Control characters (return, tab, escape) are the dialog's, not the text's.
    if (ch < 0x20 || ch == 0x7F)
        return;
    const DWORD style = static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE));
    // Surrogate halves fail the digit test too, so a number field never holds one as pending.
    if ((style & ES_NUMBER) && (ch < u'0' || ch > u'9')) {
        MessageBeep(0);
        return;
    }
    // A character beyond the first plane comes as two halves; it goes in whole or not at all.
    if (IsHighSurrogate(ch)) {
        m_pendingHigh = ch;
        return;
    }
    std::u16string typed(1, ch);
    // A second half without a first is dropped. Any other character that gets this far goes in
    // alone, and a first half still waiting is forgotten.
    if (IsLowSurrogate(ch)) {
        if (!m_pendingHigh)
            return;
        typed.insert(typed.begin(), m_pendingHigh);
    }
    m_pendingHigh = 0;
    ReplaceSelection(typed, true);
}

// With a selection, Left and Right only collapse it: from 2 to 5, Left goes to 2 and Right to 5.
// The anchor follows the caret on every move, so these keys never extend a selection.
void EditControl::OnKeyDown(UINT key) {
    const std::u16string text = Text();
    const int size = static_cast<int>(text.size());
    switch (key) {
    case VK_LEFT: {
        const int at = SelectionStart() == SelectionEnd() ? StepBack(text, m_caret) : SelectionStart();
        SetSelection(at, at);
        break;
    }
    case VK_RIGHT: {
        const int at = SelectionStart() == SelectionEnd() ? StepForward(text, m_caret) : SelectionEnd();
        SetSelection(at, at);
        break;
    }
    case kKeyHome:
        SetSelection(0, 0);
        break;
    case kKeyEnd:
        SetSelection(size, size);
        break;
    case kKeyDelete:
        if (!IsWindowEnabled(m_hwnd) || ReadOnly())
            return;
        if (SelectionStart() == SelectionEnd()) {
            if (m_caret >= size)
                return;
            m_anchor = StepForward(text, m_caret);
        }
        ReplaceSelection({}, true);
        break;
    default:
        break;
    }
}

void EditControl::SetSelection(int anchor, int caret) {
    const int size = GetWindowTextLength(m_hwnd);
    // Other methods use both values as offsets into the text, so they are held between 0 and its
    // length.
    m_anchor = std::clamp(anchor, 0, size);
    m_caret = std::clamp(caret, 0, size);
    KeepCaretVisible();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

RECT EditControl::TextBox() const {
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int margin = kMargin * controls::Scale();
    // A window narrower than its margins gets a box of width 0, not a negative one.
    return RECT{client.left + margin, client.top + 1, std::max(client.left + margin, client.right - margin),
                client.bottom - 1};
}

int EditControl::TextWidth(const std::u16string& text) const {
    if (text.empty())
        return 0;
    // A memory DC lets text be measured outside WM_PAINT. The old font is selected back before the
    // DC is deleted, so m_font's handle is not left selected in it.
    HDC dc = CreateCompatibleDC(HDC{});
    if (!dc)
        return 0;
    const HGDIOBJ old = SelectObject(dc, m_font.get());
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

int EditControl::CaretFromPoint(int x) const {
    const std::u16string text = Text();
    // Adding the scroll gives the distance from the start of the text. With characters 10 pixels
    // wide, a target of 14 is 4 from boundary 1 and 6 from boundary 2, so 1 wins; at 15 the tie
    // stays with the left one.
    const int target = x - TextBox().left + m_scroll;
    // The boundary nearest the point, over whole characters.
    int best = 0;
    int bestDistance = std::abs(target);
    // Empty text gives 0 at once and skips the loop. The break at the end is needed because
    // StepForward stays at the size once it is there.
    for (int at = StepForward(text, 0); at <= static_cast<int>(text.size()) && at > 0;) {
        const int distance = std::abs(TextWidth(text.substr(0, static_cast<std::size_t>(at))) - target);
        if (distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
        if (at == static_cast<int>(text.size()))
            break;
        at = StepForward(text, at);
    }
    return best;
}

void EditControl::KeepCaretVisible() {
    const RECT box = TextBox();
    const int width = box.right - box.left;
    const std::u16string text = Text();
    const int caretX = TextWidth(text.substr(0, static_cast<std::size_t>(m_caret)));
    const int total = TextWidth(text);
    // With a box 100 wide and the caret at 150, the scroll becomes 51 and the caret lands on pixel
    // 99, the last inside. The clamp below allows the same extra pixel, so a caret after the last
    // character keeps its place.
    if (caretX - m_scroll > width - 1)
        m_scroll = caretX - width + 1;
    if (caretX < m_scroll)
        m_scroll = caretX;
    // No empty space at the right while there is text scrolled out at the left.
    m_scroll = std::clamp(m_scroll, 0, std::max(0, total - width + 1));
}

void EditControl::OnPaint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_hwnd, &ps);
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int scale = controls::Scale();
    const bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    {
        // The inner braces end this object's life before EndPaint gives up the DC.
        controls::SelectedFont font(dc, m_font.get());
        const bool plain = enabled && !ReadOnly();
        const controls::ControlColours colours =
            controls::AskColours(m_hwnd, dc, plain ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, controls::kTextColour,
                                 plain ? controls::kWindowColour : controls::kHeaderColour);
        controls::FillBackground(dc, client, colours);
        controls::DrawFrame(dc, client, m_focused ? controls::kHighlightColour : controls::kLineColour);
        const std::u16string text = Text();
        const RECT box = TextBox();
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        const int lineHeight = std::max<int>(1, metrics.tmHeight);
        // A line taller than the box sticks out above and below alike: 20 pixels in a box of 14
        // start 3 above it.
        const int top = box.top + (box.bottom - box.top - lineHeight) / 2;
        const int origin = box.left - m_scroll;
        // The text box clips: a DC clips to the window only, so the frame's inside is drawn piecewise.
        auto drawRun = [&](int from, int to, COLORREF colour) {
            if (to <= from)
                return;
            const int x = origin + TextWidth(text.substr(0, static_cast<std::size_t>(from)));
            SetTextColor(dc, colour);
            RECT clip{std::max(x, static_cast<int>(box.left)), top, box.right, top + lineHeight};
            ExtTextOut(dc, x, top, ETO_CLIPPED, &clip, text.c_str() + from, static_cast<UINT>(to - from), nullptr);
        };
        const COLORREF textColour = enabled ? colours.text : controls::kDisabledTextColour;
        const int start = SelectionStart();
        const int end = SelectionEnd();
        const bool showSelection = start != end && (m_focused || (GetWindowLong(m_hwnd, GWL_STYLE) & ES_NOHIDESEL));
        if (showSelection) {
            const int x0 = origin + TextWidth(text.substr(0, static_cast<std::size_t>(start)));
            const int x1 = origin + TextWidth(text.substr(0, static_cast<std::size_t>(end)));
            // Both ends are cut to the box, as the selection may reach into text that is scrolled
            // out.
            controls::FillBox(dc, RECT{std::max<int>(x0, box.left), top, std::min<int>(x1, box.right), top + lineHeight},
                              controls::kHighlightColour);
            drawRun(0, start, textColour);
            drawRun(start, end, controls::kHighlightTextColour);
            drawRun(end, static_cast<int>(text.size()), textColour);
        } else {
            drawRun(0, static_cast<int>(text.size()), textColour);
        }
        // The caret is a bar painted with the text, so moving it takes a repaint of the window. It
        // is left out while a selection shows.
        if (m_focused && !showSelection) {
            const int x = origin + TextWidth(text.substr(0, static_cast<std::size_t>(m_caret)));
            if (x >= box.left - 1 && x <= box.right)
                controls::FillBox(dc, RECT{x, top, x + scale, top + lineHeight}, controls::kTextColour);
        }
    }
    EndPaint(m_hwnd, &ps);
}

} // namespace ce
