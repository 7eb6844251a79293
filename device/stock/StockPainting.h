#pragma once
// What the phone's own programs draw with: the screen's scale, a filled box and a label in the
// phone's face. They are plain stand-ins, so they share one way of painting.

#include "platform/gdi/Gdi.h"

#include <string>

namespace travona::stock {

// 2 on screens whose shorter side is 480 pixels or more, else 1.
int StockScale();
void Fill(ce::HDC dc, const ce::RECT& box, ce::COLORREF colour);
// `height` is the character height in pixels.
void DrawLabel(ce::HDC dc, const std::u16string& text, ce::RECT box, ce::UINT format, int height, bool bold,
               ce::COLORREF colour);

// The height that DrawLabel would give `text` in `box` with this format.
int MeasureLabel(ce::HDC dc, const std::u16string& text, ce::RECT box, ce::UINT format, int height);

// The width of `text` on one line.
int MeasureLabelWidth(ce::HDC dc, const std::u16string& text, int height, bool bold);

} // namespace travona::stock
