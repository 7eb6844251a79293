#pragma once
// What the platform's controls draw with: the screen's scale, the controls' face and colours, a
// filled box, a check box and the thin position marks a scrolled control shows at its edges.

#include "platform/gdi/Gdi.h"
#include "platform/user/ScrollBars.h"

#include <string_view>

namespace ce::controls {

inline constexpr COLORREF kWindowColour = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kTextColour = RGB(0x10, 0x18, 0x20);
inline constexpr COLORREF kHighlightColour = RGB(0x2B, 0x5B, 0x9B);
inline constexpr COLORREF kHighlightTextColour = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kHeaderColour = RGB(0xE4, 0xE8, 0xEE);
inline constexpr COLORREF kLineColour = RGB(0xA8, 0xB0, 0xBC);
inline constexpr COLORREF kMarkColour = RGB(0x70, 0x78, 0x84);
inline constexpr COLORREF kFaceColour = RGB(0xDC, 0xE1, 0xE8);         // a button's face
inline constexpr COLORREF kDisabledTextColour = RGB(0x98, 0xA0, 0xAC); // text of a disabled control

// 2 on screens whose shorter side has 480 pixels or more, else 1.
int Scale();

// The controls' own face ("Tahoma") at `pixels` character height; the caller deletes it.
HFONT MakeFont(int pixels, LONG weight = FW_NORMAL);

void FillBox(HDC dc, const RECT& box, COLORREF colour);
// A square box with a tick when `checked`.
void DrawCheckBox(HDC dc, const RECT& box, bool checked);
// A frame `thickness` pixels wide just inside `box`.
void DrawFrame(HDC dc, const RECT& box, COLORREF colour, int thickness = 1);
// A filled triangle pointing down, centred in `box`, as a combo box's arrow.
void DrawDropArrow(HDC dc, const RECT& box, COLORREF colour);
// A plus or minus in a small square, as a tree's expand button.
void DrawExpandButton(HDC dc, const RECT& box, bool expanded);
// The position of a scrolled content as a short bar along the right edge (vertical) or the bottom
// edge (horizontal) of `client`, drawn only when there is something to scroll.
void DrawScrollMarks(HDC dc, const RECT& client, const SCROLLINFO& vertical, const SCROLLINFO& horizontal);

// The font selected into a DC for as long as this lives.
class SelectedFont {
public:
    SelectedFont(HDC dc, HFONT font) : m_dc(dc), m_previous(SelectObject(dc, font)) {}
    ~SelectedFont() { SelectObject(m_dc, m_previous); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

} // namespace ce::controls
