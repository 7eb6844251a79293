/*
 * Draws a line, then puts the title bar together in memory and draws it in one go. The icon and
 * the right picture are blended into the bar picture, so their positions count from its corner,
 * and lowered_by is added only when the bar itself is drawn.
 */
#include "tasks/skin/TitleBar.h"

#include "support/SkinImage.h"

namespace taskwarden {

namespace {

constexpr int kTitleLine = 28;
constexpr int kTitleIconX = 26;
constexpr int kWideTitleBar = 9;
constexpr int kNarrowTitleBar = 10;

} // namespace

void DrawTitleBar(const TaskSkin& skin, ce::HDC dc, const ce::RECT& client, const TitleBarLook& look) {
    const ce::HPEN pen = ce::CreatePen(ce::PS_SOLID, skin.S(1), ce::RGB(128, 128, 128));
    const ce::HGDIOBJ previous = ce::SelectObject(dc, pen);
    ce::MoveToEx(dc, 0, skin.S(kTitleLine) + look.lowered_by, nullptr);
    ce::LineTo(dc, client.right, skin.S(kTitleLine) + look.lowered_by);
    ce::SelectObject(dc, previous);
    ce::DeleteObject(pen);

    const ScreenLayout layout = skin.Screen().layout;
    const bool wide = layout == ScreenLayout::Landscape || layout == ScreenLayout::LargeSquare;
    support::SkinImage bar, icon, right;
    // All three must load before any is used, so no half-made bar appears.
    if (!skin.LoadImage(Pack::Option, wide ? kWideTitleBar : kNarrowTitleBar, bar) ||
        !skin.LoadImage(Pack::Option, look.icon_id, icon) || !skin.LoadImage(Pack::Option, look.right_image_id, right))
        return;
    const ce::HDC barDc = bar.GetDC();
    icon.DrawBlended(barDc, skin.S(kTitleIconX), skin.S(look.icon_y), true);
    // A client 240 wide, a margin of 4 and a picture 20 wide give x = 216 at scale 1.
    right.DrawBlended(barDc, client.right - skin.S(look.right_margin) - right.width() - client.left,
                      (bar.height() - right.height()) / 2, true);
    bar.Draw(dc, 0, look.lowered_by);
}

} // namespace taskwarden
