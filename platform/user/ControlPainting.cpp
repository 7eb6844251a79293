/*
 * Draws the small shapes of the controls with GDI, nearly all of them built from solid rectangles:
 * the frames, the arrow, the plus sign and the scroll marks come down to FillBox, and only the
 * tick uses a pen. Sizes follow from the box passed in or from Scale, and integer division rounds
 * them to whole pixels. Right and bottom edges are exclusive throughout, so the last pixel drawn
 * is at right - 1 or bottom - 1.
 */
#include "platform/user/ControlPainting.h"

#include "platform/user/User.h"

#include <algorithm>

namespace ce::controls {

namespace {
constexpr int kSecondScaleSide = 480;
constexpr std::u16string_view kFace = u"Tahoma";
constexpr int kMarkThickness = 3;
} // namespace

int Scale() {
    // Taking the shorter side gives the same scale when the screen is rotated: 480x640 and 640x480
    // both give 2.
    return std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)) >= kSecondScaleSide ? 2 : 1;
}

HFONT MakeFont(int pixels, LONG weight) {
    LOGFONT lf{};
    // A negative height asks for the character height; a positive one would include the internal
    // leading and give smaller letters.
    lf.lfHeight = -pixels;
    lf.lfWeight = weight;
    lf.lfQuality = ANTIALIASED_QUALITY;
    // The view carries no terminator; the zeroed structure supplies it after the copied letters.
    std::copy(kFace.begin(), kFace.end(), lf.lfFaceName);
    return CreateFontIndirect(&lf);
}

void FillBox(HDC dc, const RECT& box, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

namespace {
void Frame(HDC dc, const RECT& box, COLORREF colour) {
    FillBox(dc, RECT{box.left, box.top, box.right, box.top + 1}, colour);
    FillBox(dc, RECT{box.left, box.bottom - 1, box.right, box.bottom}, colour);
    FillBox(dc, RECT{box.left, box.top, box.left + 1, box.bottom}, colour);
    FillBox(dc, RECT{box.right - 1, box.top, box.right, box.bottom}, colour);
}
} // namespace

void DrawCheckBox(HDC dc, const RECT& box, bool checked) {
    FillBox(dc, box, kWindowColour);
    Frame(dc, box, kTextColour);
    if (!checked)
        return;
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    const HPEN pen = CreatePen(PS_SOLID, std::max(1, w / 6), kTextColour);
    const HGDIOBJ old = SelectObject(dc, pen);
    // In a 12x12 box at the origin the tick runs (2,6), (4,9), (10,3) with a pen 2 wide.
    const POINT tick[3] = {{box.left + w / 5, box.top + h / 2},
                           {box.left + w * 2 / 5, box.bottom - h / 4},
                           {box.right - w / 5, box.top + h / 4}};
    Polyline(dc, tick, 3);
    // The pen has to leave the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DrawFrame(HDC dc, const RECT& box, COLORREF colour, int thickness) {
    for (int i = 0; i < thickness; ++i)
        Frame(dc, RECT{box.left + i, box.top + i, box.right - i, box.bottom - i}, colour);
}

void DrawDropArrow(HDC dc, const RECT& box, COLORREF colour) {
    // The width is made odd so that the rows, each 2 pixels shorter, end in a single pixel: a box
    // 16 wide gives 9, 7, 5, 3, 1.
    const int width = std::max(3, (box.right - box.left) / 2) | 1;
    const int rows = (width + 1) / 2;
    const int left = (box.left + box.right - width) / 2;
    const int top = (box.top + box.bottom - rows) / 2;
    for (int row = 0; row < rows; ++row)
        FillBox(dc, RECT{left + row, top + row, left + width - row, top + row + 1}, colour);
}

void DrawExpandButton(HDC dc, const RECT& box, bool expanded) {
    FillBox(dc, box, kWindowColour);
    Frame(dc, box, kLineColour);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // A box 9 wide gives arms of 2, a sign 5 pixels across with one clear pixel inside the frame.
    const int arm = std::max(1, (box.right - box.left) / 2 - 2);
    FillBox(dc, RECT{cx - arm, cy, cx + arm + 1, cy + 1}, kTextColour);
    if (!expanded)
        FillBox(dc, RECT{cx, cy - arm, cx + 1, cy + arm + 1}, kTextColour);
}

namespace {
// Where the mark of one bar lies along a track of `length` pixels.
std::pair<int, int> MarkSpan(const SCROLLINFO& bar, int length) {
    // Needs a bar that passed Scrolls, which keeps the range above zero for the division. With
    // range 0 to 99, page 10, position 45 and length 200, the size is 20 and the start 180 * 45 /
    // 90 = 90, giving 90 to 110.
    const int range = bar.nMax - bar.nMin + 1;
    const int page = std::max<int>(1, static_cast<int>(bar.nPage));
    const int size = std::max(4, length * std::min(page, range) / range);
    const int last = std::max(1, range - page);
    const int start = (length - size) * (bar.nPos - bar.nMin) / last;
    return {start, start + size};
}
// A page that holds the whole range does not scroll: for 0 to 9, page 10 fails and page 9 passes.
bool Scrolls(const SCROLLINFO& bar) { return bar.nMax > bar.nMin && static_cast<int>(bar.nPage) <= bar.nMax - bar.nMin; }
} // namespace

void DrawScrollMarks(HDC dc, const RECT& client, const SCROLLINFO& vertical, const SCROLLINFO& horizontal) {
    // The marks are painted over whatever is there, so the content has to be drawn first.
    const int t = kMarkThickness * Scale();
    if (Scrolls(vertical)) {
        const auto [from, to] = MarkSpan(vertical, client.bottom - client.top);
        FillBox(dc, RECT{client.right - t, client.top + from, client.right, client.top + to}, kMarkColour);
    }
    if (Scrolls(horizontal)) {
        const auto [from, to] = MarkSpan(horizontal, client.right - client.left);
        FillBox(dc, RECT{client.left + from, client.bottom - t, client.left + to, client.bottom}, kMarkColour);
    }
}

} // namespace ce::controls
