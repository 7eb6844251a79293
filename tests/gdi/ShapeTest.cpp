// Brushes, pens, shapes, pixels, and the clip of a DC on part of a surface.

#include "tests/gdi/GdiFixture.h"

#include <functional>
#include <limits>
#include <memory>

namespace gditest {
namespace {

using namespace ce;

// Draws shapes on small papers and reads single pixels back to pin down which edges a primitive
// includes. The later tests share a fixture that draws through a DC with a shifted origin and a
// narrow clip, but inspects the surface behind it directly. That way a write that leaks past the
// clip is seen even where the DC itself refuses to read. The fixture's surface must be black
// before a primitive runs, because a change is counted as a pixel that is not black.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST_F(GdiTest, LineToLeavesOutItsEndPoint) {
    Paper paper = MakePaper(8, 8, kWhite);
    SelectObject(paper.dc, CreatePen(PS_SOLID, 1, kRed));
    // Starts at a value the DC would not report, so the {0, 0} below must have been written by
    // MoveToEx.
    POINT previous{-1, -1};
    MoveToEx(paper.dc, 1, 1, &previous);
    EXPECT_EQ(previous, (POINT{0, 0}));
    ASSERT_TRUE(LineTo(paper.dc, 5, 1));
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(GetPixel(paper.dc, x, 1), kRed) << x;
    EXPECT_EQ(GetPixel(paper.dc, 5, 1), kWhite);
    // The line goes on from where the last one ended.
    ASSERT_TRUE(LineTo(paper.dc, 5, 5));
    // The second line paints rows 1 to 4 of column 5, including the pixel that the first line left
    // out.
    EXPECT_EQ(GetPixel(paper.dc, 5, 1), kRed);
    EXPECT_EQ(GetPixel(paper.dc, 5, 4), kRed);
    EXPECT_EQ(GetPixel(paper.dc, 5, 5), kWhite);
    // A null pen draws nothing.
    SelectObject(paper.dc, GetStockObject(NULL_PEN));
    ASSERT_TRUE(LineTo(paper.dc, 0, 5));
    // This pixel lies on the way from (5, 5) to (0, 5), so a painted line would show here.
    EXPECT_EQ(GetPixel(paper.dc, 2, 5), kWhite);
}

TEST_F(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    Paper paper = MakePaper(8, 8, kWhite);
    // No pen is selected, so the black outline comes from the pen the DC starts with. Right and
    // bottom are exclusive: the outline runs along columns 1 and 5 and rows 1 and 4.
    SelectObject(paper.dc, CreateSolidBrush(kGreen));
    ASSERT_TRUE(Rectangle(paper.dc, 1, 1, 6, 5));
    for (int x = 1; x < 6; ++x) {
        EXPECT_EQ(GetPixel(paper.dc, x, 1), kBlack) << x;
        EXPECT_EQ(GetPixel(paper.dc, x, 4), kBlack) << x;
    }
    EXPECT_EQ(GetPixel(paper.dc, 1, 3), kBlack);
    EXPECT_EQ(GetPixel(paper.dc, 5, 3), kBlack);
    EXPECT_EQ(GetPixel(paper.dc, 2, 2), kGreen);
    EXPECT_EQ(GetPixel(paper.dc, 4, 3), kGreen);
    EXPECT_EQ(GetPixel(paper.dc, 6, 3), kWhite);
    EXPECT_EQ(GetPixel(paper.dc, 3, 5), kWhite);

    // Without a pen the fill stops one pixel short on the right and at the bottom.
    Paper bare = MakePaper(8, 8, kWhite);
    SelectObject(bare.dc, CreateSolidBrush(kGreen));
    SelectObject(bare.dc, GetStockObject(NULL_PEN));
    ASSERT_TRUE(Rectangle(bare.dc, 1, 1, 6, 5));
    // The fill now covers columns 1 to 4 and rows 1 to 3, so (5, 3) and (4, 4) stay white.
    EXPECT_EQ(GetPixel(bare.dc, 1, 1), kGreen);
    EXPECT_EQ(GetPixel(bare.dc, 4, 3), kGreen);
    EXPECT_EQ(GetPixel(bare.dc, 5, 3), kWhite);
    EXPECT_EQ(GetPixel(bare.dc, 4, 4), kWhite);
}

TEST_F(GdiTest, FocusRectangleIsDottedAndUndoesItself) {
    Paper paper = MakePaper(8, 6, kWhite);
    const RECT focus{1, 1, 7, 5};
    ASSERT_TRUE(DrawFocusRect(paper.dc, &focus));
    for (int x = 1; x < 7; ++x) {
        // A dot falls where x + y is even: at x = 1, 3, 5 in row 1 and at x = 2, 4, 6 in row 4.
        EXPECT_EQ(GetPixel(paper.dc, x, 1), (x + 1) % 2 == 0 ? kBlack : kWhite) << x;
        EXPECT_EQ(GetPixel(paper.dc, x, 4), (x + 4) % 2 == 0 ? kBlack : kWhite) << x;
    }
    EXPECT_EQ(GetPixel(paper.dc, 1, 3), kBlack);
    EXPECT_EQ(GetPixel(paper.dc, 6, 2), kBlack);
    EXPECT_EQ(GetPixel(paper.dc, 3, 3), kWhite);
    // The dots are inverted rather than painted, so drawing the same rectangle again restores the
    // paper.
    ASSERT_TRUE(DrawFocusRect(paper.dc, &focus));
    EXPECT_EQ(InkBounds(paper, kWhite), RECT{});
}

TEST_F(GdiTest, OneBitPicturesTakeTheNearerOfBlackAndWhite) {
    HDC mono = MakeMono(4, 1);
    // SetPixel returns the colour that was stored, not the one asked for.
    EXPECT_EQ(SetPixel(mono, 0, 0, RGB(200, 200, 200)), kWhite);
    EXPECT_EQ(SetPixel(mono, 1, 0, RGB(100, 100, 100)), kBlack);
    const RECT right{2, 0, 4, 1};
    FillRect(mono, &right, CreateSolidBrush(RGB(20, 0, 40)));
    EXPECT_EQ(GetPixel(mono, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mono, 1, 0), kBlack);
    EXPECT_EQ(GetPixel(mono, 3, 0), kBlack);
}

TEST_F(GdiTest, FillRectWithTheNullBrushPaintsNothing) {
    Paper paper = MakePaper(4, 4, kWhite);
    const RECT all{0, 0, 4, 4};
    // Painting nothing still counts as success, so the result is not 0.
    EXPECT_NE(FillRect(paper.dc, &all, GetStockObject(NULL_BRUSH)), 0);
    EXPECT_EQ(InkBounds(paper, kWhite), RECT{});
    FillRect(paper.dc, &all, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(GetPixel(paper.dc, 3, 3), kBlack);
}

// A window-like DC: its (0, 0) at (5, 5) of a 20 x 20 surface, allowed to draw only in 6..12.
class SurfaceDcTest : public GdiTest {
protected:
    // In surface coordinates, not those of the DC, with right and bottom exclusive. Seen through
    // the DC, the clip spans 1 to 6 both ways.
    static constexpr RECT kClip{6, 6, 12, 12};

    // The fixture shares ownership of the surface, so it can read the pixels without the DC and
    // after the DC is released.
    SurfaceDcTest() : m_surface(std::make_shared<Surface>(20, 20)) {
        m_dc = CreateSurfaceDC(m_surface, POINT{5, 5}, kClip);
    }
    HDC dc() const { return m_dc; }
    const Surface& surface() const { return *m_surface; }
    void Reset() { m_surface->Fill(kBlack); }
    // Reads the surface itself, since GetPixel on the DC gives CLR_INVALID outside the clip.
    int ChangedOutsideClip() const {
        int changed = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= kClip.left && x < kClip.right && y >= kClip.top && y < kClip.bottom;
                if (!inside && m_surface->pixel(x, y) != kBlack)
                    ++changed;
            }
        return changed;
    }
    // Keeps a case from passing just because it drew nothing at all.
    bool ChangedInsideClip() const {
        for (int y = kClip.top; y < kClip.bottom; ++y)
            for (int x = kClip.left; x < kClip.right; ++x)
                if (m_surface->pixel(x, y) != kBlack)
                    return true;
        return false;
    }

private:
    std::shared_ptr<Surface> m_surface;
    HDC m_dc;
};

TEST_F(SurfaceDcTest, DrawsAtItsOrigin) {
    EXPECT_EQ(SetPixel(dc(), 2, 3, kRed), kRed);
    EXPECT_EQ(surface().pixel(7, 8), kRed);
    EXPECT_EQ(GetPixel(dc(), 2, 3), kRed);
    // Outside the clip nothing is read or written.
    EXPECT_EQ(SetPixel(dc(), 0, 0, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc(), 0, 0), CLR_INVALID);
    EXPECT_EQ(surface().pixel(5, 5), kBlack);
}

TEST_F(SurfaceDcTest, NoPrimitiveWritesOutsideTheClip) {
    Paper white = MakePaper(40, 40, kWhite);
    // Zero AND bits make the icon opaque, so its white colour bits replace what is below. A row of
    // 16 pixels takes two bytes, hence eight for four rows.
    const BYTE solid[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ICONINFO info;
    info.hbmMask = CreateBitmap(16, 4, 1, 1, solid);
    info.hbmColor = white.bitmap;
    HICON icon = CreateIconIndirect(&info);
    HFONT big = MakeFont(-40);
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
    };
    const std::vector<Case> cases = {
        {"FillRect",
         [](HDC d) {
             const RECT huge{-100, -100, 100, 100};
             FillRect(d, &huge, GetStockObject(WHITE_BRUSH));
         }},
        {"LineTo",
         [](HDC d) {
             SelectObject(d, GetStockObject(WHITE_PEN));
             MoveToEx(d, -10, 3, nullptr);
             LineTo(d, 30, 3);
             MoveToEx(d, -10, -10, nullptr);
             LineTo(d, 30, 30);
         }},
        {"far-reaching line",
         [](HDC d) {
             SelectObject(d, GetStockObject(WHITE_PEN));
             // The ends are 2,000,000,000 pixels apart, yet just six pixels, in surface row 8, lie
             // inside the clip.
             MoveToEx(d, -1000000000, 3, nullptr);
             LineTo(d, 1000000000, 3);
         }},
        {"FillRect over the whole number range",
         [](HDC d) {
             // The width of this rectangle does not fit a LONG, and neither does its right edge
             // once the origin's 5 is added.
             const RECT all{std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::min(),
                            std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()};
             FillRect(d, &all, GetStockObject(WHITE_BRUSH));
         }},
        {"thick pen",
         [](HDC d) {
             // The pen is centred on surface row 6 and reaches about two rows above it, beyond the
             // top of the clip.
             SelectObject(d, CreatePen(PS_SOLID, 5, kWhite));
             MoveToEx(d, 0, 1, nullptr);
             LineTo(d, 12, 1);
         }},
        {"Rectangle",
         [](HDC d) {
             // The outline starts at surface 2 and would end at 34, off the surface, so it is the
             // fill that reaches the clip.
             SelectObject(d, GetStockObject(WHITE_PEN));
             Rectangle(d, -3, -3, 30, 30);
             SelectObject(d, GetStockObject(WHITE_BRUSH));
             Rectangle(d, -3, -3, 30, 30);
         }},
        {"BitBlt", [&](HDC d) { BitBlt(d, -5, -5, 40, 40, white.dc, 0, 0, SRCCOPY); }},
        {"StretchBlt", [&](HDC d) { StretchBlt(d, -5, -5, 40, 40, white.dc, 0, 0, 10, 10, SRCCOPY); }},
        {"PatBlt", [](HDC d) { PatBlt(d, -5, -5, 40, 40, WHITENESS); }},
        {"TransparentImage",
         [&](HDC d) { TransparentImage(d, -5, -5, 40, 40, white.dc, 0, 0, 40, 40, kRed); }},
        {"TextOut",
         [&](HDC d) {
             SelectObject(d, big);
             SetTextColor(d, kWhite);
             SetBkColor(d, kRed);
             TextOut(d, -8, -8, u"WWWW", 4);
         }},
        {"DrawText",
         [&](HDC d) {
             SelectObject(d, big);
             SetTextColor(d, kWhite);
             RECT box{-20, -20, 40, 40};
             DrawText(d, u"WWWW", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
         }},
        {"DrawFocusRect",
         [](HDC d) {
             // On the surface this spans 4 to 14 across and 5 to 10 down, so just the bottom edge
             // crosses the clip.
             const RECT r{-1, 0, 10, 6};
             DrawFocusRect(d, &r);
         }},
        {"DrawIconEx", [&](HDC d) { DrawIconEx(d, -4, 2, icon, 32, 8, 0, HBRUSH{}, DI_NORMAL); }},
    };
    for (const Case& c : cases) {
        // Only the pixels are reset. Selected objects and colours stay in the DC from case to
        // case, so a case must set those it relies on.
        Reset();
        c.draw(dc());
        EXPECT_EQ(ChangedOutsideClip(), 0) << c.name;
        EXPECT_TRUE(ChangedInsideClip()) << c.name;
    }
}

TEST_F(SurfaceDcTest, ReleasingTheDcLeavesTheSurface) {
    ASSERT_TRUE(ReleaseSurfaceDC(dc()));
    // The handle is dead after the release: drawing fails and it cannot be deleted a second time.
    EXPECT_EQ(SetPixel(dc(), 2, 3, kRed), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(dc()));
    EXPECT_EQ(surface().width(), 20);
}

} // namespace
} // namespace gditest
