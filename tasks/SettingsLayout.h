#pragma once
// Where the settings sheet, its tab control and the controls of its two pages go on each screen
// layout. Every rectangle is in pixels (the units already multiplied by the scale): the sheet's in
// screen coordinates, the tab control's in the sheet's client area, the controls' in their page's.

#include "tasks/skin/TaskScreen.h"

#include "platform/kernel/Types.h"

namespace taskwarden {

struct SheetRects {
    ce::RECT sheet;
    // Larger than the sheet on every side but the bottom, so its border is never seen.
    ce::RECT tabControl;
};
SheetRects SheetRectsOf(ScreenLayout layout, int scale);

// The area both pages lay their controls out in.
ce::RECT PageRectOf(ScreenLayout layout, int scale);

struct GeneralPageRects {
    ce::RECT label;
    ce::RECT list;
    ce::RECT add;
    ce::RECT remove;
    ce::RECT moveUp;
    ce::RECT moveDown;
};
GeneralPageRects GeneralPageRectsOf(ScreenLayout layout, int scale);

struct SnapgrabPageRects {
    ce::RECT saveToLabel;
    ce::RECT prefixLabel;
    ce::RECT saveFolder;
    ce::RECT browse;
    ce::RECT prefix;
    ce::RECT promptBefore;
    ce::RECT promptDone;
    ce::RECT assign;
};
SnapgrabPageRects SnapgrabPageRectsOf(ScreenLayout layout, int scale);

} // namespace taskwarden
