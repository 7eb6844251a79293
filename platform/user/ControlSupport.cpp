/*
 * Gives controls that show text their shared behaviour: a font with a fallback, the common answers
 * to text and font messages, scroll arithmetic, and the exchange with the parent over colours and
 * commands. A control offers a message to TextControlMessage first and handles it itself when the
 * answer is empty. When painting, AskColours gets the parent's choice and FillBackground applies
 * it.
 */
#include "platform/user/ControlSupport.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/UserExtras.h"

namespace ce::controls {

namespace {
constexpr int kOwnTextHeight = 12; // at the first scale, as the other controls' own face
} // namespace

ControlFont::ControlFont() : m_own(MakeFont(kOwnTextHeight * Scale())) {}

// Only the font made here is deleted; one given by WM_SETFONT stays with whoever made it.
ControlFont::~ControlFont() { DeleteObject(m_own); }

int ControlFont::Height() const {
    // A memory DC is enough for measuring, so this works outside painting; if it or the
    // measurement fails, the nominal height stands in.
    HDC dc = CreateCompatibleDC(HDC{});
    if (!dc)
        return kOwnTextHeight * Scale();
    const HGDIOBJ old = SelectObject(dc, get());
    TEXTMETRIC metrics{};
    const bool measured = GetTextMetrics(dc, &metrics) != FALSE;
    SelectObject(dc, old);
    DeleteDC(dc);
    return measured && metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) : kOwnTextHeight * Scale();
}

std::optional<LRESULT> TextControlMessage(HWND control, ControlFont& font, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Claims the erasing as done, so the control's own painting has to cover its background.
        return 1;
    case WM_SETFONT:
        font.Set(HFONT{static_cast<std::uint32_t>(wParam)});
        // The low word of lParam is the sender's request to redraw at once.
        if (LOWORD(static_cast<WPARAM>(lParam)))
            InvalidateRect(control, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(font.given().value);
    case WM_SETTEXT: {
        // The default handling stores the text first, so the repaint shows the new one.
        const LRESULT result = DefWindowProc(control, message, wParam, lParam);
        InvalidateRect(control, nullptr, FALSE);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(control, nullptr, FALSE);
        return 0;
    default:
        return std::nullopt;
    }
}

// The result is not clamped: a line up from position 2 with a step of 5 gives -3, so the caller
// has to limit it. Empty means the request moves nothing.
std::optional<int> ScrollTarget(WORD request, int position, int thumb, const ScrollSteps& steps) {
    switch (request) {
    case SB_LINEUP: return position - steps.line;
    case SB_LINEDOWN: return position + steps.line;
    case SB_PAGEUP: return position - steps.page;
    case SB_PAGEDOWN: return position + steps.page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return thumb;
    case SB_TOP: return 0;
    case SB_BOTTOM: return steps.last;
    default: return std::nullopt;
    }
}

ControlColours AskColours(HWND control, HDC dc, UINT message, COLORREF text, COLORREF background) {
    // The defaults go into the DC before the parent is asked, so a parent that sets nothing leaves
    // them in force.
    SetTextColor(dc, text);
    SetBkColor(dc, background);
    SetBkMode(dc, TRANSPARENT);
    ControlColours colours{text, background, HBRUSH{}};
    if (const HWND parent = GetParent(control)) {
        const LRESULT answer = SendMessage(parent, message, dc.value, static_cast<LPARAM>(control.value));
        // A zero answer leaves the brush null, and FillBackground then uses the plain background
        // colour.
        colours.brush = HBRUSH{static_cast<std::uint32_t>(answer)};
    }
    colours.text = GetTextColor(dc);
    // Set again because the parent may have changed the mode while answering.
    SetBkMode(dc, TRANSPARENT);
    return colours;
}

void FillBackground(HDC dc, const RECT& box, const ControlColours& colours) {
    if (colours.brush)
        FillRect(dc, &box, colours.brush);
    else
        FillBox(dc, box, colours.background);
}

void NotifyParent(HWND control, WORD code) {
    const HWND parent = GetParent(control);
    if (!parent)
        return;
    const WORD id = static_cast<WORD>(GetDlgCtrlID(control));
    // The id goes in the low word and the code in the high one: id 5 with code 2 gives 0x00020005.
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(id) | (static_cast<WPARAM>(code) << 16),
                static_cast<LPARAM>(control.value));
}

POINT PointOf(LPARAM where) {
    // The halves are signed, as a captured stylus can be left of or above the client area: 0xFFFE
    // is -2.
    return POINT{static_cast<short>(LOWORD(static_cast<WPARAM>(where))),
                 static_cast<short>(HIWORD(static_cast<WPARAM>(where)))};
}

bool Inside(const RECT& box, POINT point) {
    // Right and bottom are outside, so adjoining boxes never both claim a point and an empty box
    // holds none.
    return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

} // namespace ce::controls
