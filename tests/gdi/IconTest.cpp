// Icons: made from a mask and a colour bitmap, drawn by AND and XOR, and turned into the transparent
// pictures that the task manager draws with SRCAND and SRCPAINT.

#include "tests/gdi/GdiFixture.h"

namespace gditest {
namespace {

using namespace ce;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 4 x 4 icon: the left half green and opaque, the right half transparent with black colour bits.
class IconTest : public GdiTest {
protected:
    HICON MakeIcon() {
        const BYTE mask[] = {0x30, 0, 0x30, 0, 0x30, 0, 0x30, 0}; // 0 0 1 1 per row
        Paper colour = MakePaper(4, 4, kBlack);
        const RECT left{0, 0, 2, 4};
        FillRect(colour.dc, &left, CreateSolidBrush(kGreen));
        ICONINFO info;
        info.hbmMask = CreateBitmap(4, 4, 1, 1, mask);
        info.hbmColor = colour.bitmap;
        HICON icon = CreateIconIndirect(&info);
        // The icon keeps copies: the bitmaps it was made from may go.
        SelectObject(colour.dc, CreateCompatibleBitmap(colour.dc, 1, 1));
        EXPECT_TRUE(DeleteObject(info.hbmColor));
        EXPECT_TRUE(DeleteObject(info.hbmMask));
        return icon;
    }
    static void ExpectIconAt(const Paper& paper, int x0, int y0, int scale, COLORREF background) {
        for (int y = 0; y < 4 * scale; ++y)
            for (int x = 0; x < 4 * scale; ++x)
                EXPECT_EQ(GetPixel(paper.dc, x0 + x, y0 + y), x < 2 * scale ? kGreen : background)
                    << x << "," << y;
    }
};

TEST_F(IconTest, DrawIconMasksAndThenXorsTheColours) {
    HICON icon = MakeIcon();
    Paper paper = MakePaper(10, 10, kRed);
    ASSERT_TRUE(DrawIcon(paper.dc, 3, 2, icon));
    ExpectIconAt(paper, 3, 2, 1, kRed);
    EXPECT_EQ(GetPixel(paper.dc, 2, 2), kRed);
    EXPECT_EQ(GetPixel(paper.dc, 3, 6), kRed);

    Paper stretched = MakePaper(10, 10, kBlue);
    ASSERT_TRUE(DrawIconEx(stretched.dc, 1, 1, icon, 8, 8, 0, HBRUSH{}, DI_NORMAL));
    ExpectIconAt(stretched, 1, 1, 2, kBlue);

    // With a flicker-free brush the icon's box is filled first.
    Paper filled = MakePaper(10, 10, kBlue);
    ASSERT_TRUE(DrawIconEx(filled.dc, 0, 0, icon, 0, 0, 0, GetStockObject(WHITE_BRUSH), DI_NORMAL));
    ExpectIconAt(filled, 0, 0, 1, kWhite);

    // The DC's own colours do not change how an icon draws.
    Paper coloured = MakePaper(10, 10, kRed);
    SetTextColor(coloured.dc, kBlue);
    SetBkColor(coloured.dc, kGreen);
    ASSERT_TRUE(DrawIcon(coloured.dc, 3, 2, icon));
    EXPECT_EQ(FirstDifference(coloured, paper), "");
}

TEST_F(IconTest, IconInfoHandsOutCopies) {
    HICON icon = MakeIcon();
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP mask;
    BITMAP colour;
    ASSERT_TRUE(GetObject(info.hbmMask, sizeof mask, &mask));
    ASSERT_TRUE(GetObject(info.hbmColor, sizeof colour, &colour));
    EXPECT_EQ(mask.bmWidth, 4);
    EXPECT_EQ(mask.bmBitsPixel, 1);
    EXPECT_EQ(colour.bmHeight, 4);
    EXPECT_EQ(colour.bmBitsPixel, 24);
    EXPECT_TRUE(DeleteObject(info.hbmMask));
    EXPECT_TRUE(DeleteObject(info.hbmColor));

    ASSERT_TRUE(DestroyIcon(icon));
    Paper paper = MakePaper(4, 4, kRed);
    EXPECT_FALSE(DrawIcon(paper.dc, 0, 0, icon));
    EXPECT_FALSE(GetIconInfo(icon, &info));
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST_F(IconTest, MonochromeIconKeepsBothHalvesInItsMask) {
    // Upper half AND: 0 0 1 1; lower half XOR: 1 0 0 1 (white, black, keep, invert).
    const BYTE mask[] = {0x30, 0, 0x30, 0, 0x90, 0, 0x90, 0};
    ICONINFO info;
    info.hbmMask = CreateBitmap(4, 4, 1, 1, mask);
    HICON icon = CreateIconIndirect(&info);
    ASSERT_TRUE(icon);
    Paper paper = MakePaper(4, 2, kRed);
    ASSERT_TRUE(DrawIcon(paper.dc, 0, 0, icon));
    EXPECT_EQ(GetPixel(paper.dc, 0, 1), kWhite);
    EXPECT_EQ(GetPixel(paper.dc, 1, 1), kBlack);
    EXPECT_EQ(GetPixel(paper.dc, 2, 1), kRed);
    EXPECT_EQ(GetPixel(paper.dc, 3, 1), RGB(0, 255, 255));
}

TEST_F(IconTest, TransparentPictureFromAnIcon) {
    // The task manager's recipe: draw the icon onto a white 1-bit bitmap, copy that into a colour
    // mask with black text and white background, draw the icon onto black, then AND and OR.
    HICON icon = MakeIcon();
    constexpr int kSize = 8; // drawn at twice its size
    Paper mask = MakePaper(kSize, kSize, kRed);
    Paper colour = MakePaper(kSize, kSize, kRed);
    HDC mono = MakeMono(kSize, kSize);
    ASSERT_TRUE(DrawIconEx(mono, 0, 0, icon, kSize, kSize, 0, HBRUSH{}, DI_NORMAL));
    SetTextColor(mask.dc, kBlack);
    SetBkColor(mask.dc, kWhite);
    ASSERT_TRUE(BitBlt(mask.dc, 0, 0, kSize, kSize, mono, 0, 0, SRCCOPY));
    const RECT all{0, 0, kSize, kSize};
    FillRect(colour.dc, &all, GetStockObject(BLACK_BRUSH));
    ASSERT_TRUE(DrawIconEx(colour.dc, 0, 0, icon, kSize, kSize, 0, HBRUSH{}, DI_NORMAL));
    EXPECT_EQ(GetPixel(mask.dc, 0, 0), kBlack); // where the icon paints
    EXPECT_EQ(GetPixel(mask.dc, 7, 7), kWhite); // where the background shows

    Paper screen = MakePaper(12, 12, kBlue);
    ASSERT_TRUE(BitBlt(screen.dc, 2, 2, kSize, kSize, mask.dc, 0, 0, SRCAND));
    ASSERT_TRUE(BitBlt(screen.dc, 2, 2, kSize, kSize, colour.dc, 0, 0, SRCPAINT));
    ExpectIconAt(screen, 2, 2, 2, kBlue);
    EXPECT_EQ(GetPixel(screen.dc, 1, 2), kBlue);
    EXPECT_EQ(GetPixel(screen.dc, 10, 10), kBlue);
}

} // namespace
} // namespace gditest
