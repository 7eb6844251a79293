#pragma once
// What the standard controls share besides their painting: the font a control draws with, its
// colours as its parent chooses them, and the WM_COMMAND notifications to its parent.

#include "platform/kernel/Types.h"
#include "platform/user/User.h"

#include <optional>

namespace ce::controls {

// The font a control was given by WM_SETFONT, or its own until then.
class ControlFont {
public:
    ControlFont();
    ~ControlFont();
    ControlFont(const ControlFont&) = delete;
    ControlFont& operator=(const ControlFont&) = delete;

    HFONT get() const { return m_font ? m_font : m_own; }
    // WM_SETFONT: a null font goes back to the control's own.
    void Set(HFONT font) { m_font = font; }
    // WM_GETFONT: null while the control draws with its own.
    HFONT given() const { return m_font; }
    // The font's character cell height in pixels.
    int Height() const;

private:
    HFONT m_own;
    HFONT m_font;
};

// What a control that paints its own text answers alike, whatever its kind: no erasing (it paints
// its whole client area), WM_SETFONT / WM_GETFONT with `font`, and painting again when its text
// changes or it is enabled or disabled. Nothing for every other message.
std::optional<LRESULT> TextControlMessage(HWND control, ControlFont& font, UINT message, WPARAM wParam,
                                          LPARAM lParam);

// How far a view scrolls along one bar for a line and a page, and the furthest position, in the
// view's own units (rows, pixels).
struct ScrollSteps {
    int line;
    int page;
    int last;
};
// Where a WM_VSCROLL / WM_HSCROLL request takes a view from `position`; nothing for a request that
// does not move it (SB_ENDSCROLL).
std::optional<int> ScrollTarget(WORD request, int position, int thumb, const ScrollSteps& steps);

// What the parent's answer to a WM_CTLCOLOR message leaves to draw with.
struct ControlColours {
    COLORREF text;
    COLORREF background;
    HBRUSH brush; // the parent's brush, not owned; null: fill with `background`
};

// Asks the parent with `message` (WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT, ...) and leaves the DC's
// text colour as the parent set it, transparent background mode.
ControlColours AskColours(HWND control, HDC dc, UINT message, COLORREF text, COLORREF background);
// Fills the box with the parent's brush or the background colour.
void FillBackground(HDC dc, const RECT& box, const ControlColours& colours);

// WM_COMMAND to the control's parent: LOWORD its id, HIWORD `code`, lParam the control.
void NotifyParent(HWND control, WORD code);

// A stylus position from a mouse message's lParam, signed (a captured stylus may be outside).
POINT PointOf(LPARAM where);
bool Inside(const RECT& box, POINT point);

} // namespace ce::controls
