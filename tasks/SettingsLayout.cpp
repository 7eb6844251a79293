/*
 * Computes the pixel rectangles of the settings sheet, its tab control and the controls of its two
 * pages from a screen layout and a scale. Both page functions start from PageRectOf and hang
 * controls on the edges of earlier ones, so changing one rectangle shifts those that follow it. No
 * state is kept, so the places can be computed afresh after a screen change.
 */
#include "tasks/SettingsLayout.h"

namespace taskwarden {

namespace {

ce::RECT Scaled(int scale, int left, int top, int right, int bottom) {
    return {left * scale, top * scale, right * scale, bottom * scale};
}

} // namespace

SheetRects SheetRectsOf(ScreenLayout layout, int s) {
    switch (layout) {
    case ScreenLayout::Landscape:
        return {Scaled(s, 0, 26, 320, 240), Scaled(s, -3, -2, 326, 189)};
    case ScreenLayout::SmallSquare:
        return {Scaled(s, 0, 26, 240, 240), Scaled(s, -3, -2, 246, 189)};
    case ScreenLayout::LargeSquare:
        return {Scaled(s, 0, 35, 320, 320), Scaled(s, -4, -3, 326, 251)};
    case ScreenLayout::Portrait:
        break;
    }
    // Portrait leaves the switch and is answered here, as is a value outside the enumeration.
    return {Scaled(s, 0, 26, 240, 320), Scaled(s, -3, -2, 246, 269)};
}

ce::RECT PageRectOf(ScreenLayout layout, int s) {
    switch (layout) {
    case ScreenLayout::Landscape:
        // The 1 comes off after scaling and so stays a single pixel: at scale 2 the height is 167
        // * 2 - 1 = 333.
        return {0, 0, 320 * s, 167 * s - 1};
    case ScreenLayout::SmallSquare:
        return {0, 0, 240 * s, 167 * s - 1};
    case ScreenLayout::LargeSquare:
        return {0, 0, 320 * s, 220 * s};
    case ScreenLayout::Portrait:
        break;
    }
    return {0, 0, 240 * s, 247 * s - 1};
}

GeneralPageRects GeneralPageRectsOf(ScreenLayout layout, int s) {
    const ce::RECT page = PageRectOf(layout, s);
    const int c = (layout == ScreenLayout::LargeSquare ? 26 : 22) * s;
    GeneralPageRects r;
    r.label = {page.left + 2 * s, page.top + 32 * s, page.right, page.top + 49 * s};
    // In portrait at scale 1 the list runs from 1 to 145 across and from 52 to 245 down; the
    // buttons fill 147 to 239 and start at 52, 76, 100 and 124.
    r.list = {page.left + s, r.label.bottom + 3 * s, page.right - 95 * s, page.bottom - s};
    const int left = r.list.right + 2 * s, right = page.right - s;
    r.add = {left, r.list.top, right, r.list.top + c};
    r.remove = {left, r.add.bottom + 2 * s, right, r.add.bottom + 2 * s + c};
    r.moveUp = {left, r.remove.bottom + 2 * s, right, r.remove.bottom + 2 * s + c};
    r.moveDown = {left, r.moveUp.bottom + 2 * s, right, r.moveUp.bottom + 2 * s + c};
    return r;
}

SnapgrabPageRects SnapgrabPageRectsOf(ScreenLayout layout, int s) {
    const ce::RECT page = PageRectOf(layout, s);
    const int c = (layout == ScreenLayout::LargeSquare ? 26 : 20) * s;
    const int l = page.left, t = page.top, r = page.right;
    SnapgrabPageRects p;
    p.saveToLabel = {l + 2 * s, t + 36 * s, l + 120 * s, t + 51 * s};
    p.prefixLabel = {l + 2 * s, p.saveToLabel.bottom + 8 * s, l + 120 * s, p.saveToLabel.bottom + 23 * s};
    // From here each row hangs on the one above. With 20-unit rows at scale 1 the fields start at
    // 32 and 53, the check boxes at 75 and 97, and the last button ends at 142, within the
    // shortest page's 166.
    p.saveFolder = {l + 85 * s, t + 32 * s, r - 30 * s, t + 32 * s + c};
    p.browse = {p.saveFolder.right + 2 * s, p.saveFolder.top, r - s, p.saveFolder.bottom};
    p.prefix = {l + 85 * s, p.saveFolder.bottom + s, r - s, p.saveFolder.bottom + s + c};
    p.promptBefore = {l + 2 * s, p.prefix.bottom + 2 * s, r - s, p.prefix.bottom + 2 * s + c};
    p.promptDone = {l + 2 * s, p.promptBefore.bottom + 2 * s, r - s, p.promptBefore.bottom + 2 * s + c};
    p.assign = {l + 2 * s, p.promptDone.bottom + 5 * s, r - s, p.promptDone.bottom + 5 * s + c};
    return p;
}

} // namespace taskwarden
