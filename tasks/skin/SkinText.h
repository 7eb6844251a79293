#pragma once
// Taskwarden's text: one line in the skin's face, and the label under a grid icon, broken into two
// lines at a blank and cut with "..." when it does not fit.

#include "tasks/skin/TaskScreen.h"

#include "platform/gdi/Gdi.h"

#include <string_view>

namespace taskwarden {

enum class Weight { Normal, Bold };
enum class Smoothing { Plain, ClearType };

// The screen the text is drawn for: its scale and whether every text is drawn at the large-square
// height.
struct TextScreen {
    int scale = 1;
    ScreenLayout layout = ScreenLayout::Portrait;
};

// A font is made for the call and deleted after it; the text is drawn on one line, centred
// vertically, with `format`'s horizontal alignment.
void DrawSkinText(ce::HDC dc, std::u16string_view text, const ce::RECT& rect, ce::COLORREF colour, Weight weight,
                  int height, ce::UINT format, Smoothing smoothing, const TextScreen& screen);
void DrawItemLabel(ce::HDC dc, std::u16string_view text, const ce::RECT& rect, ce::COLORREF colour,
                   const TextScreen& screen);

// The font that DrawSkinText makes; the caller deletes it.
ce::HFONT CreateSkinFont(int height, Weight weight, Smoothing smoothing, const TextScreen& screen);

} // namespace taskwarden
