// BitBlt, StretchBlt, TransparentImage and the colour rules between 1-bit and 24-bit pictures.

#include "tests/gdi/GdiFixture.h"

namespace gditest {
namespace {

using namespace ce;

// Draws small pictures into memory DCs, copies or stretches them into others, and reads single
// pixels back to check colour and position. Most destinations start in a colour the copy does not
// produce, so pixels just outside the target area show whether the drawing stayed inside it. The
// tests between 1-bit and 24-bit pictures also depend on the text and background colours set on
// one of the two DCs before the copy.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr BYTE kPadding = 0xAB;

// Red follows the column and green the row, so a picture shifted either way shows up: (12, 3)
// gives RGB(125, 63, 7). Values stay distinct without wrapping up to column 25 and row 12, which
// covers the sizes used here.
COLORREF Gradient(int x, int y) {
    return RGB(static_cast<BYTE>(x * 10 + 5), static_cast<BYTE>(y * 20 + 3), 7);
}

// Goes through SetPixel, so row 0 is the top row as GetPixel sees it, whatever the order in
// memory.
void Paint(const Paper& paper, COLORREF (*colour)(int, int)) {
    for (int y = 0; y < paper.height; ++y)
        for (int x = 0; x < paper.width; ++x)
            SetPixel(paper.dc, x, y, colour(x, y));
}

TEST_F(GdiTest, ThirteenColumnsFromASixteenPixelSource) {
    Paper source = MakePaper(16, 4, kBlack);
    Paint(source, Gradient);
    Paper narrow = MakePaper(13, 4, kBlue);
    // Thirteen pixels fill bytes 0 to 38 of a 40-byte row. Byte 39 is padding and gets a mark that
    // a copy running too far would overwrite.
    for (int row = 0; row < 4; ++row)
        narrow.bits[row * narrow.stride + 39] = kPadding;

    // Asks for 16 columns where the destination has 13. The call succeeds and the last three are
    // clipped; they must not spill into the padding or the next row.
    ASSERT_TRUE(BitBlt(narrow.dc, 0, 0, 16, 4, source.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(GetPixel(narrow.dc, x, y), Gradient(x, y)) << x << "," << y;
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(narrow.bits[row * narrow.stride + 39], kPadding) << "padding of row " << row;

    // And back: a 13-wide picture drawn into a wider bitmap leaves the columns after it alone.
    Paper wide = MakePaper(16, 4, kBlue);
    ASSERT_TRUE(BitBlt(wide.dc, 2, 0, 13, 4, narrow.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 4; ++y) {
        // The copy covers columns 2 to 14, so source column 12 lands in 14, and columns 1 and 15
        // keep their blue.
        EXPECT_EQ(GetPixel(wide.dc, 1, y), kBlue);
        EXPECT_EQ(GetPixel(wide.dc, 2, y), Gradient(0, y));
        EXPECT_EQ(GetPixel(wide.dc, 14, y), Gradient(12, y));
        EXPECT_EQ(GetPixel(wide.dc, 15, y), kBlue);
    }
}

TEST_F(GdiTest, WholeRowsKeepTheirOrder) {
    Paper source = MakePaper(5, 4, kBlack);
    Paint(source, Gradient);
    Paper dest = MakePaper(5, 4, kBlue);
    // Source rows 2 and 3 go to rows 1 and 2 at full width. Rows are stored bottom-up, so an error
    // in the start row or the direction would swap them or touch rows 0 and 3.
    ASSERT_TRUE(BitBlt(dest.dc, 0, 1, 5, 2, source.dc, 0, 2, SRCCOPY));
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(GetPixel(dest.dc, x, 0), kBlue) << x;
        EXPECT_EQ(GetPixel(dest.dc, x, 1), Gradient(x, 2)) << x;
        EXPECT_EQ(GetPixel(dest.dc, x, 2), Gradient(x, 3)) << x;
        EXPECT_EQ(GetPixel(dest.dc, x, 3), kBlue) << x;
    }
}

TEST_F(GdiTest, BlitWithinOneBitmapReadsBeforeItWrites) {
    Paper paper = MakePaper(6, 2, kBlack);
    Paint(paper, Gradient);
    // Source and destination overlap, shifted by one column. Copying pixel by pixel from the left
    // without a buffer would read columns already overwritten and smear column 0 across the row.
    ASSERT_TRUE(BitBlt(paper.dc, 1, 0, 5, 2, paper.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(paper.dc, 0, 1), Gradient(0, 1));
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(GetPixel(paper.dc, x, 1), Gradient(x - 1, 1)) << x;
}

TEST_F(GdiTest, RasterOperationsCombinePatternSourceAndDestination) {
    constexpr COLORREF kDest = RGB(0xF0, 0x0F, 0x55);
    constexpr COLORREF kSource = RGB(0x3C, 0xFF, 0x0F);
    constexpr COLORREF kPattern = RGB(0x12, 0x34, 0x56);
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF expected;
    };
    // Colours combine bit by bit in each channel: SRCAND gives red 0x3C & 0xF0 = 0x30, green 0xFF
    // & 0x0F = 0x0F and blue 0x0F & 0x55 = 0x05. Inverting also sets the unused top byte, so those
    // results are masked to 24 bits.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, kSource},
        {"SRCAND", SRCAND, kSource & kDest},
        {"SRCPAINT", SRCPAINT, kSource | kDest},
        {"SRCINVERT", SRCINVERT, kSource ^ kDest},
        {"NOTSRCCOPY", NOTSRCCOPY, ~kSource & 0xFFFFFF},
        {"DSTINVERT", DSTINVERT, ~kDest & 0xFFFFFF},
        {"PATCOPY", PATCOPY, kPattern},
        {"PATINVERT", PATINVERT, kPattern ^ kDest},
        {"BLACKNESS", BLACKNESS, kBlack},
        {"WHITENESS", WHITENESS, kWhite},
        {"MERGECOPY", 0x00C000CA, kPattern & kSource},
    };
    Paper source = MakePaper(2, 2, kSource);
    for (const Case& c : cases) {
        // A new destination for each case, because several operations read what is already there.
        Paper dest = MakePaper(4, 2, kDest);
        // The pattern is the brush selected in the destination DC; the source DC's brush is not
        // involved.
        SelectObject(dest.dc, CreateSolidBrush(kPattern));
        ASSERT_TRUE(BitBlt(dest.dc, 1, 0, 2, 2, source.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(GetPixel(dest.dc, 1, 1), c.expected) << c.name;
        EXPECT_EQ(GetPixel(dest.dc, 2, 0), c.expected) << c.name;
        EXPECT_EQ(GetPixel(dest.dc, 0, 0), kDest) << c.name;
        EXPECT_EQ(GetPixel(dest.dc, 3, 1), kDest) << c.name;
    }
}

TEST_F(GdiTest, ColourPictureToOneBitMarksTheSourceBackground) {
    struct Case {
        COLORREF pixel;
        COLORREF expected;
    };
    // The source DC's background colour is the key; everything else, white included, becomes black.
    const Case cases[] = {
        {kKey, kWhite}, {RGB(254, 0, 255), kBlack}, {kWhite, kBlack}, {kBlack, kBlack}, {kGreen, kBlack}};
    Paper source = MakePaper(5, 1, kBlack);
    for (int i = 0; i < 5; ++i)
        SetPixel(source.dc, i, 0, cases[i].pixel);
    // Has to be set before the copy, and on the source: RGB(254, 0, 255) differs from it by one
    // step of red and already turns black.
    SetBkColor(source.dc, kKey);
    HDC mono = MakeMono(5, 1);
    ASSERT_TRUE(BitBlt(mono, 0, 0, 5, 1, source.dc, 0, 0, SRCCOPY));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetPixel(mono, i, 0), cases[i].expected) << i;
}

TEST_F(GdiTest, OneBitPictureToColourTakesTheDestinationColours) {
    // The highest bit is the leftmost pixel, and rows are padded to 16 bits, hence the second
    // byte.
    const BYTE bits[] = {0xA0, 0x00}; // 1 0 1 0
    HDC mono = MakeMono(4, 1, bits);
    struct Case {
        COLORREF text;
        COLORREF background;
    };
    for (const Case c : {Case{kRed, kBlue}, Case{kBlack, kWhite}, Case{kGreen, kGreen}}) {
        Paper dest = MakePaper(4, 1, kKey);
        SetTextColor(dest.dc, c.text);
        SetBkColor(dest.dc, c.background);
        SetBkColor(mono, kRed); // the source DC's colours play no part this way
        ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 4, 1, mono, 0, 0, SRCCOPY));
        // A 1 bit takes the destination's background colour and a 0 bit its text colour, so bits 1
        // 0 1 0 alternate starting with the background.
        EXPECT_EQ(GetPixel(dest.dc, 0, 0), c.background);
        EXPECT_EQ(GetPixel(dest.dc, 1, 0), c.text);
        EXPECT_EQ(GetPixel(dest.dc, 2, 0), c.background);
        EXPECT_EQ(GetPixel(dest.dc, 3, 0), c.text);
    }
}

TEST_F(GdiTest, OneBitMaskWithAndThenPaintDrawsAShape) {
    // The shape is the 2 x 2 square at (2, 2): mask bits 0 there, 1 elsewhere.
    const BYTE maskBits[] = {0xFC, 0, 0xFC, 0, 0xCC, 0, 0xCC, 0, 0xFC, 0, 0xFC, 0};
    // Six pixels use the top six bits of each first byte: 0xFC sets them all, and 0xCC (11001100)
    // clears columns 2 and 3, in rows 2 and 3.
    HDC mask = MakeMono(6, 6, maskBits);
    Paper colour = MakePaper(6, 6, kBlack);
    const RECT shape{2, 2, 4, 4};
    FillRect(colour.dc, &shape, CreateSolidBrush(kGreen));
    Paper background = MakePaper(6, 6, kRed);

    // Mask bits of 1 arrive as white and keep the red under AND; bits of 0 arrive as black and cut
    // a hole.
    ASSERT_TRUE(BitBlt(background.dc, 0, 0, 6, 6, mask, 0, 0, SRCAND));
    EXPECT_EQ(GetPixel(background.dc, 2, 2), kBlack);
    EXPECT_EQ(GetPixel(background.dc, 1, 2), kRed);
    // Outside the shape the colour picture is black, which OR leaves unchanged. Inside it the
    // background is now black, so the green comes through unmixed; without the hole it would blend
    // with the red.
    ASSERT_TRUE(BitBlt(background.dc, 0, 0, 6, 6, colour.dc, 0, 0, SRCPAINT));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inShape = x >= 2 && x < 4 && y >= 2 && y < 4;
            EXPECT_EQ(GetPixel(background.dc, x, y), inShape ? kGreen : kRed) << x << "," << y;
        }
}

TEST_F(GdiTest, StretchBltTakesTheNearestPixel) {
    Paper source = MakePaper(2, 1, kRed);
    SetPixel(source.dc, 1, 0, kGreen);
    Paper dest = MakePaper(6, 2, kBlue);
    // Each source pixel covers two columns and both rows. Columns 4 and 5 lie outside the target
    // and stay blue.
    ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, 4, 2, source.dc, 0, 0, 2, 1, SRCCOPY));
    const COLORREF row[] = {kRed, kRed, kGreen, kGreen, kBlue, kBlue};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(GetPixel(dest.dc, x, 0), row[x]) << x;
        EXPECT_EQ(GetPixel(dest.dc, x, 1), row[x]) << x;
    }
    // Opposite signs mirror.
    ASSERT_TRUE(StretchBlt(dest.dc, 3, 0, -3, 1, source.dc, 0, 0, 2, 1, SRCCOPY));
    // A width of -3 from x = 3 covers columns 0 to 2 in reverse, so green, the right source pixel,
    // comes first. Column 1 falls midway between the two and is not checked.
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), kGreen);
    EXPECT_EQ(GetPixel(dest.dc, 2, 0), kRed);
}

TEST_F(GdiTest, TransparentImageKeepsTheKeyColourAndStretchesTheRest) {
    // 2 x 2: key, red / green, key, stretched to 4 x 4 at (2, 2) over blue.
    Paper source = MakePaper(2, 2, kKey);
    SetPixel(source.dc, 1, 0, kRed);
    SetPixel(source.dc, 0, 1, kGreen);
    Paper byDc = MakePaper(8, 8, kBlue);
    ASSERT_TRUE(TransparentImage(byDc.dc, 2, 2, 4, 4, source.dc, 0, 0, 2, 2, kKey));
    struct Expect {
        int x;
        int y;
        COLORREF colour;
    };
    // Each source pixel becomes a 2 x 2 block: red at columns 4-5, rows 2-3, and green at columns
    // 2-3, rows 4-5. The key blocks leave blue, and the last two points lie just left and right of
    // the target.
    const Expect expected[] = {{2, 2, kBlue},  {3, 3, kBlue}, {4, 2, kRed},  {5, 3, kRed},  {2, 4, kGreen},
                               {3, 5, kGreen}, {4, 4, kBlue}, {5, 5, kBlue}, {1, 2, kBlue}, {6, 3, kBlue}};
    for (const Expect e : expected)
        EXPECT_EQ(GetPixel(byDc.dc, e.x, e.y), e.colour) << e.x << "," << e.y;

    // The bitmap may be given instead of a DC holding it.
    Paper byBitmap = MakePaper(8, 8, kBlue);
    ASSERT_TRUE(TransparentImage(byBitmap.dc, 2, 2, 4, 4, source.bitmap, 0, 0, 2, 2, kKey));
    EXPECT_EQ(FirstDifference(byDc, byBitmap), "");
    // A negative width is refused here, whereas StretchBlt takes it as a mirror.
    EXPECT_FALSE(TransparentImage(byBitmap.dc, 2, 2, -4, 4, source.bitmap, 0, 0, 2, 2, kKey));
}

TEST_F(GdiTest, SourceOutsideItsBitmapLeavesTheDestination) {
    Paper source = MakePaper(2, 2, kRed);
    Paper dest = MakePaper(4, 4, kBlue);
    // Destination (x, y) reads source (x - 1, y - 1), so only the square from (1, 1) to (2, 2) has
    // a source pixel. The rest is left as it was, and the call still succeeds.
    ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 4, 4, source.dc, -1, -1, SRCCOPY));
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), kBlue);
    EXPECT_EQ(GetPixel(dest.dc, 1, 1), kRed);
    EXPECT_EQ(GetPixel(dest.dc, 2, 2), kRed);
    EXPECT_EQ(GetPixel(dest.dc, 3, 3), kBlue);
}

} // namespace
} // namespace gditest
