// Fonts, text metrics, measuring and DrawText.

#include "platform/gdi/FontLibrary.h"
#include "tests/gdi/GdiFixture.h"

#include <string>

namespace gditest {
namespace {

using namespace ce;

// Checks text by comparing what is measured with what is drawn. Most expected positions are worked
// out from the extent and metrics of the selected font rather than written as fixed numbers, so
// the font must be selected before measuring. A drawn page is then judged by the bounds of its
// ink, or compared pixel by pixel with a second page that reaches the same picture another way,
// such as TextOut at a computed position against DrawText with format flags. The last test uses
// the font library without a DC.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

class TextTest : public GdiTest {
protected:
    // Black text on a white paper, transparent background.
    Paper Page(int width, int height, HFONT font) {
        Paper paper = MakePaper(width, height, kWhite);
        SelectObject(paper.dc, font);
        // With no cell filled behind the text, only the glyphs' own pixels differ from the paper,
        // so InkBounds measures the glyphs.
        SetBkMode(paper.dc, TRANSPARENT);
        SetTextColor(paper.dc, kBlack);
        return paper;
    }
    static SIZE Extent(HDC dc, const std::u16string& text) {
        SIZE size;
        EXPECT_TRUE(GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size));
        return size;
    }
    static TEXTMETRIC Metrics(HDC dc) {
        TEXTMETRIC tm;
        EXPECT_TRUE(GetTextMetrics(dc, &tm));
        return tm;
    }
};

// A negative height asks for the character height, which is the cell without its internal leading,
// and a positive one for the whole cell. So -13 gives tmHeight - tmInternalLeading = 13, while 18
// gives tmHeight = 18.
TEST_F(TextTest, HeightsFollowThePlatformsSignRule) {
    struct Case {
        LONG height;
        LONG characterHeight; // 0: not fixed by the rule
        LONG cellHeight;      // 0: not fixed by the rule
    };
    const Case cases[] = {{-13, 13, 0}, {-10, 10, 0}, {-26, 26, 0}, {-15, 15, 0},
                          {18, 0, 18},  {12, 0, 12},  {36, 0, 36}};
    for (const Case& c : cases) {
        HDC dc = CreateCompatibleDC(HDC{});
        SelectObject(dc, MakeFont(c.height));
        const TEXTMETRIC tm = Metrics(dc);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << c.height;
        if (c.characterHeight) {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.characterHeight) << c.height;
        }
        if (c.cellHeight) {
            EXPECT_EQ(tm.tmHeight, c.cellHeight) << c.height;
        }
        // A leading above zero keeps the two readings of a height apart; with none, both would
        // give the same font.
        EXPECT_GT(tm.tmInternalLeading, 0) << c.height;
        EXPECT_EQ(Extent(dc, u"Xy").cy, tm.tmHeight) << c.height;
    }
    // 0 is a size of its own, the same every time.
    HDC a = CreateCompatibleDC(HDC{});
    SelectObject(a, MakeFont(0));
    HDC b = CreateCompatibleDC(HDC{});
    // Height 0 must select the same size as the library's default height.
    SelectObject(b, MakeFont(FontLibrary::kDefaultHeight));
    EXPECT_EQ(Metrics(a).tmHeight, Metrics(b).tmHeight);
}

TEST_F(TextTest, GlyphsAreDrawnAtTheCharacterHeight) {
    for (const LONG height : {-13, -26}) {
        // Without smoothing there is no grey fringe to blur the ink bounds that are compared
        // below.
        Paper paper = Page(80, 60, MakeFont(height, FW_NORMAL, NONANTIALIASED_QUALITY));
        const TEXTMETRIC tm = Metrics(paper.dc);
        ASSERT_TRUE(TextOut(paper.dc, 4, 10, u"H", 1));
        const RECT capital = InkBounds(paper, kWhite);
        // A capital rises about 0.73 em above the baseline and stands on it.
        const double em = -height;
        // The casts round down: at -13 a capital may be 8 to 11 pixels high, and at -26 from 16 to
        // 21.
        EXPECT_GE(capital.bottom - capital.top, static_cast<LONG>(0.65 * em)) << height;
        EXPECT_LE(capital.bottom - capital.top, static_cast<LONG>(0.80 * em) + 1) << height;
        // TextOut places the top of the cell at y = 10, so the baseline is tmAscent further down.
        // The bottom of the ink is exclusive and therefore equals it.
        EXPECT_EQ(capital.bottom, 10 + tm.tmAscent) << height;

        Paper deep = Page(80, 60, MakeFont(height, FW_NORMAL, NONANTIALIASED_QUALITY));
        // The accent reaches up, the tails of g, j, p and q reach down, and the bar may do both.
        // All of it has to stay within the cell, or neighbouring lines would touch.
        ASSERT_TRUE(TextOut(deep.dc, 4, 10, u"\u00C9gjpq|", 6));
        const RECT ink = InkBounds(deep, kWhite);
        EXPECT_GE(ink.top, 10) << height;
        EXPECT_LE(ink.bottom, 10 + tm.tmHeight) << height;
    }
}

// Draws a word once whole and once in three pieces, moving on by the measured width of the piece
// before. The pages match only if the widths add up exactly, with no rounding or kerning lost
// where the pieces join.
TEST_F(TextTest, MeasuresWithTheGlyphsItDraws) {
    HFONT font = MakeFont(-13);
    Paper whole = Page(120, 20, font);
    Paper pieces = Page(120, 20, font);
    ASSERT_TRUE(TextOut(whole.dc, 3, 2, u"Taskwarden", 10));
    int x = 3;
    for (const std::u16string piece : {u"Task", u"war", u"den"}) {
        ASSERT_TRUE(TextOut(pieces.dc, x, 2, piece.c_str(), static_cast<int>(piece.size())));
        x += Extent(pieces.dc, piece).cx;
    }
    EXPECT_EQ(FirstDifference(whole, pieces), "");
    EXPECT_EQ(Extent(whole.dc, u"Taskwarden").cx, x - 3);
    // Rules out a match between widths that are zero or nearly so.
    EXPECT_GT(x - 3, 30);

    // The extent does not depend on the DC: a fresh memory DC holds a 1-bit bitmap.
    HDC mono = CreateCompatibleDC(HDC{});
    SelectObject(mono, font);
    EXPECT_EQ(Extent(mono, u"Taskwarden").cx, x - 3);
}

TEST_F(TextTest, ExtentExReportsEachCharacter) {
    Paper paper = Page(10, 10, MakeFont(-13));
    const std::u16string text = u"Wide";
    int fit = -1;
    int dx[4] = {};
    SIZE size;
    const int firstTwo = Extent(paper.dc, u"Wi").cx;
    // The limit is exactly the width of "Wi", so a character that ends on the limit still fits.
    // The entries of dx are running totals, not single widths, and both dx and size cover all four
    // characters even though only two fit.
    ASSERT_TRUE(GetTextExtentExPoint(paper.dc, text.c_str(), 4, firstTwo, &fit, dx, &size));
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(dx[0], Extent(paper.dc, u"W").cx);
    EXPECT_EQ(dx[1], firstTwo);
    EXPECT_EQ(dx[3], size.cx);
    EXPECT_EQ(size.cx, Extent(paper.dc, text).cx);
}

TEST_F(TextTest, DrawTextCentresASingleLineByItsMeasuredWidth) {
    HFONT font = MakeFont(18, FW_BOLD, CLEARTYPE_QUALITY);
    const std::u16string text = u"slide to unlock";
    struct Case {
        UINT format;
        const char* name;
    };
    for (const Case c : {Case{DT_CENTER, "centre"}, Case{DT_RIGHT, "right"}, Case{DT_LEFT, "left"}}) {
        Paper drawn = Page(150, 40, font);
        RECT box{5, 3, 145, 37};
        // Unclipped: a glyph's ink may reach past its advance at the right end.
        const int height =
            DrawText(drawn.dc, text.c_str(), -1, &box, c.format | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);

        Paper expected = Page(150, 40, font);
        const SIZE size = Extent(expected.dc, text);
        // The box is 140 wide. A text 100 wide would start at 5 + 40 / 2 = 25 when centred, at 145
        // - 100 = 45 on the right and at 5 on the left.
        const int x = c.format == DT_CENTER  ? 5 + (140 - size.cx) / 2
                      : c.format == DT_RIGHT ? 145 - size.cx
                                             : 5;
        // The font has a cell height of 18, so y = (40 - 18) / 2 = 11.
        const int y = (3 + 37 - size.cy) / 2;
        ASSERT_TRUE(TextOut(expected.dc, x, y, text.c_str(), static_cast<int>(text.size())));
        EXPECT_EQ(FirstDifference(drawn, expected), "") << c.name;
        // With DT_VCENTER the result runs from the top of the box to the bottom of the text, here
        // 11 + 18 - 3 = 26, not just the height of the line.
        EXPECT_EQ(height, y + size.cy - 3) << c.name;
    }
}

TEST_F(TextTest, CalcRectMeasuresWithoutDrawing) {
    Paper paper = Page(200, 200, MakeFont(-13));
    const TEXTMETRIC tm = Metrics(paper.dc);

    RECT single{10, 20, 190, 300};
    EXPECT_EQ(DrawText(paper.dc, u"You have 2 new SMSs", -1, &single, DT_CALCRECT | DT_SINGLELINE),
              tm.tmHeight);
    // Left and top stay as given, while right and bottom shrink to the text.
    EXPECT_EQ(single, (RECT{10, 20, 10 + Extent(paper.dc, u"You have 2 new SMSs").cx, 20 + tm.tmHeight}));

    // Word breaking: the rectangle is just wide enough for the first two words.
    const LONG twoWords = Extent(paper.dc, u"one two").cx;
    RECT wrapped{10, 20, 10 + twoWords, 300};
    EXPECT_EQ(DrawText(paper.dc, u"one two three", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK),
              2 * tm.tmHeight);
    EXPECT_EQ(wrapped.bottom, 20 + 2 * tm.tmHeight);
    // The right edge follows the wider of the two lines, "one two" and "three".
    EXPECT_EQ(wrapped.right, 10 + std::max(twoWords, Extent(paper.dc, u"three").cx));

    // A word wider than the rectangle stands on its own line and widens the result.
    RECT narrow{0, 0, 10, 300};
    EXPECT_EQ(DrawText(paper.dc, u"Explorer", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), tm.tmHeight);
    EXPECT_EQ(narrow.right, Extent(paper.dc, u"Explorer").cx);

    // Line ends break lines unless the text is one line.
    RECT lines{0, 0, 200, 300};
    // The pair \r\n counts as one break, so the three letters make three lines and no empty one.
    EXPECT_EQ(DrawText(paper.dc, u"a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
    // None of the measuring calls above may have left ink on the paper.
    EXPECT_EQ(InkBounds(paper, kWhite), RECT{});
}

TEST_F(TextTest, EndEllipsisCutsTheTextToFit) {
    HFONT font = MakeFont(12, FW_NORMAL, DEFAULT_QUALITY);
    Paper probe = Page(10, 10, font);
    const std::u16string text = u"Internet Explorer";
    const LONG width = Extent(probe.dc, u"Internet").cx;
    // What the ellipsis should leave: the longest start that fits with "..." after it.
    std::u16string expectedText = u"...";
    // Counting down from the full length makes the first start that fits also the longest.
    for (std::size_t n = text.size(); n > 0; --n)
        if (Extent(probe.dc, text.substr(0, n) + u"...").cx <= width) {
            expectedText = text.substr(0, n) + u"...";
            break;
        }
    // Makes sure that some letters are left before the dots; the comparison would otherwise say
    // little about where the text is cut.
    ASSERT_NE(expectedText, u"...");

    Paper drawn = Page(120, 20, font);
    RECT box{0, 0, width, 20};
    DrawText(drawn.dc, text.c_str(), -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS);
    Paper expected = Page(120, 20, font);
    RECT free{0, 0, 120, 20};
    DrawText(expected.dc, expectedText.c_str(), -1, &free, DT_SINGLELINE);
    EXPECT_EQ(FirstDifference(drawn, expected), "");
    EXPECT_LE(InkBounds(drawn, kWhite).right, width);

    RECT calc{0, 0, width, 20};
    DrawText(drawn.dc, text.c_str(), -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    // Measuring with the ellipsis reports the width of the shortened text, not of the full one.
    EXPECT_EQ(calc.right, Extent(probe.dc, expectedText).cx);

    // A text that fits is left whole.
    Paper fits = Page(120, 20, font);
    RECT wide{0, 0, 120, 20};
    DrawText(fits.dc, text.c_str(), -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS);
    Paper plain = Page(120, 20, font);
    TextOut(plain.dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
    EXPECT_EQ(FirstDifference(fits, plain), "");
}

TEST_F(TextTest, DrawTextClipsToItsRectangleUnlessTold) {
    HFONT font = MakeFont(-20);
    Paper clipped = Page(100, 30, font);
    RECT box{10, 0, 30, 30};
    DrawText(clipped.dc, u"WWWWWW", -1, &box, DT_SINGLELINE);
    const RECT ink = InkBounds(clipped, kWhite);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 30);

    Paper loose = Page(100, 30, font);
    RECT same{10, 0, 30, 30};
    DrawText(loose.dc, u"WWWWWW", -1, &same, DT_SINGLELINE | DT_NOCLIP);
    // Shows that the text really is wider than the box, so the bounds checked above are the work
    // of the clipping.
    EXPECT_GT(InkBounds(loose, kWhite).right, 30);
}

TEST_F(TextTest, PrefixesAreTakenOutUnlessTold) {
    HFONT font = MakeFont(-13);
    Paper probe = Page(10, 10, font);
    RECT prefixed{0, 0, 200, 40};
    DrawText(probe.dc, u"&File", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(prefixed.right, Extent(probe.dc, u"File").cx);
    RECT literal{0, 0, 200, 40};
    DrawText(probe.dc, u"&File", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(literal.right, Extent(probe.dc, u"&File").cx);

    Paper doubled = Page(60, 20, font);
    RECT a{0, 0, 60, 20};
    // A doubled ampersand stands for one literal ampersand, so this must look like "A&B" drawn
    // with prefixes turned off.
    DrawText(doubled.dc, u"A&&B", -1, &a, DT_SINGLELINE);
    Paper single = Page(60, 20, font);
    RECT b{0, 0, 60, 20};
    DrawText(single.dc, u"A&B", -1, &b, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(FirstDifference(doubled, single), "");

    // The prefixed letter is underlined: there is ink below the baseline under the F.
    Paper underlined = Page(60, 20, font);
    RECT c{0, 0, 60, 20};
    DrawText(underlined.dc, u"&F", -1, &c, DT_SINGLELINE);
    const TEXTMETRIC tm = Metrics(underlined.dc);
    // The text starts at y = 0, which puts the baseline at tmAscent. An F has no part below it, so
    // ink there has to be the underline.
    EXPECT_GT(InkBounds(underlined, kWhite).bottom, tm.tmAscent);
}

TEST_F(TextTest, QualityDecidesSmoothing) {
    struct Case {
        BYTE quality;
        bool smooth;
    };
    const Case cases[] = {{DEFAULT_QUALITY, false},
                          {NONANTIALIASED_QUALITY, false},
                          {ANTIALIASED_QUALITY, true},
                          {CLEARTYPE_QUALITY, true}};
    for (const Case c : cases) {
        Paper paper = Page(80, 24, MakeFont(-13, FW_NORMAL, c.quality));
        TextOut(paper.dc, 2, 2, u"Saturday", 8);
        int between = 0;
        int ink = 0;
        for (int y = 0; y < paper.height; ++y)
            for (int x = 0; x < paper.width; ++x) {
                const COLORREF p = GetPixel(paper.dc, x, y);
                ink += p != kWhite;
                // Counts shades between paper and text colour, which only smoothing produces.
                between += p != kWhite && p != kBlack;
            }
        // A blank page would have no shades either and would pass as unsmoothed, so some ink is
        // required first.
        EXPECT_GT(ink, 20) << int(c.quality);
        EXPECT_EQ(between > 0, c.smooth) << int(c.quality);
    }
}

TEST_F(TextTest, OpaqueModeFillsTheTextCell) {
    Paper paper = MakePaper(100, 30, kWhite);
    SelectObject(paper.dc, MakeFont(-13));
    SetBkColor(paper.dc, kRed);
    ASSERT_EQ(SetBkMode(paper.dc, OPAQUE), OPAQUE); // the mode a DC starts in
    TextOut(paper.dc, 5, 5, u"ii", 2);
    const SIZE size = Extent(paper.dc, u"ii");
    // The letters alone would cover less than this; the red background makes the whole cell count
    // as ink.
    EXPECT_EQ(InkBounds(paper, kWhite), (RECT{5, 5, 5 + size.cx, 5 + size.cy}));

    // ETO_OPAQUE fills the rectangle; ETO_CLIPPED keeps the text inside it.
    Paper clipped = MakePaper(100, 30, kWhite);
    SelectObject(clipped.dc, MakeFont(-20));
    SetBkMode(clipped.dc, TRANSPARENT);
    SetBkColor(clipped.dc, kRed);
    const RECT box{10, 5, 20, 25};
    // ETO_OPAQUE fills the box although the background mode is TRANSPARENT. The text starts at x =
    // 12 and is too wide for the box, so ink bounds equal to the box show that the clipping held
    // too.
    ExtTextOut(clipped.dc, 12, 5, ETO_OPAQUE | ETO_CLIPPED, &box, u"WWW", 3, nullptr);
    EXPECT_EQ(InkBounds(clipped, kWhite), box);
    // This corner lies left of where the text starts, so its colour comes from the fill.
    EXPECT_EQ(GetPixel(clipped.dc, 10, 5), kRed);
}

// There are two faces to choose from, and the switch lies between weights 500 and 600: medium
// measures like regular, while semibold is wider and reports FW_BOLD.
TEST_F(TextTest, BoldIsDrawnWithTheBoldFace) {
    HDC regular = CreateCompatibleDC(HDC{});
    SelectObject(regular, MakeFont(-13, FW_NORMAL));
    HDC semibold = CreateCompatibleDC(HDC{});
    SelectObject(semibold, MakeFont(-13, FW_SEMIBOLD));
    HDC medium = CreateCompatibleDC(HDC{});
    SelectObject(medium, MakeFont(-13, 500));
    EXPECT_GT(Extent(semibold, u"Taskwarden").cx, Extent(regular, u"Taskwarden").cx);
    EXPECT_EQ(Extent(medium, u"Taskwarden").cx, Extent(regular, u"Taskwarden").cx);
    EXPECT_EQ(Metrics(semibold).tmWeight, FW_BOLD);
}

// An empty list of font files still yields a strike that keeps the height rule and gives advances
// above zero, so layout goes on working. Just the glyph bitmaps are null.
TEST(FontLibrary, WithoutFontFilesTextIsMeasuredButNotDrawn) {
    FontLibrary fonts(std::vector<std::filesystem::path>{});
    LOGFONT lf;
    lf.lfHeight = -13;
    auto strike = fonts.Strike(lf);
    EXPECT_FALSE(strike->has_face());
    EXPECT_EQ(strike->metrics().height - strike->metrics().internal_leading, 13);
    const auto advances = strike->Advances(U"abc");
    ASSERT_EQ(advances.size(), 3u);
    EXPECT_GT(advances[0], 0);
    for (const Glyph& g : strike->Glyphs(U"abc", GlyphRendering::Smooth))
        EXPECT_EQ(g.bitmap, nullptr);
}

} // namespace
} // namespace gditest
