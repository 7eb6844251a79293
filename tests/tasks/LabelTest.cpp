// Item labels and skinned text, drawn into a picture of the test's own: a label too wide for one line
// breaks at its last blank that fits, a single long word is cut with "...", and the large-square
// layout draws every text at one height.

#include "tests/common/DeviceFixture.h"

#include "tasks/skin/SkinText.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

#include <memory>

namespace taskwarden {
namespace {

// White ink on the black that Picture fills in first, so InkOutside can take a pixel that is not
// black as text, faint edges included.
constexpr ce::COLORREF kInk = ce::RGB(255, 255, 255);
constexpr int kWidth = 200, kHeight = 40;
constexpr ce::RECT kLabel{60, 0, 140, 15}; // an 80-unit column, as on the 240-pixel Home view

class LabelTest : public travona::testing::DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    // The host scope lasts until the callback has drawn, so the callbacks open none of their own.
    // The black fill makes two pictures equal wherever neither has text, and the surface is copied
    // out once its device context is released.
    template <class Draw> ce::Surface Picture(Draw draw) {
        ce::Device::HostScope scope(device());
        auto surface = std::make_shared<ce::Surface>(kWidth, kHeight);
        surface->Fill(ce::RGB(0, 0, 0));
        const ce::HDC dc = ce::CreateSurfaceDC(surface, {0, 0}, {0, 0, kWidth, kHeight});
        draw(dc);
        ce::ReleaseSurfaceDC(dc);
        return *surface;
    }
    // Measures with the same height, weight, smoothing and screen as the reference pictures; a
    // one-pixel surface is enough, because nothing is drawn.
    int Width(std::u16string_view text) {
        ce::Device::HostScope scope(device());
        auto surface = std::make_shared<ce::Surface>(1, 1);
        const ce::HDC dc = ce::CreateSurfaceDC(surface, {0, 0}, {0, 0, 1, 1});
        const ce::HFONT font = CreateSkinFont(12, Weight::Normal, Smoothing::Plain, kScreen);
        const ce::HGDIOBJ previous = ce::SelectObject(dc, font);
        ce::SIZE size{};
        ce::GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
        // A font must not be deleted while a device context holds it, so the earlier one goes back
        // first.
        ce::SelectObject(dc, previous);
        ce::DeleteObject(font);
        ce::ReleaseSurfaceDC(dc);
        return size.cx;
    }
    // Looks at columns only: with kLabel, x = 59 and x = 140 are outside and x = 139 is inside,
    // while ink below the rectangle's bottom goes uncounted.
    static bool InkOutside(const ce::Surface& s, const ce::RECT& r) {
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if ((x < r.left || x >= r.right) && s.pixel(x, y) != ce::RGB(0, 0, 0))
                    return true;
        return false;
    }
    static constexpr TextScreen kScreen{1, ScreenLayout::Portrait};
};

TEST_F(LabelTest, AWideLabelBreaksAtItsLastBlankThatFits) {
    // Were the text no wider than the 80 units, the label would have no need to break and the
    // comparison would prove nothing.
    ASSERT_GT(Width(u"Internet Explorer"), kLabel.right - kLabel.left);
    const ce::Surface label = Picture([](ce::HDC dc) { DrawItemLabel(dc, u"Internet Explorer", kLabel, kInk, kScreen); });
    const ce::Surface lines = Picture([](ce::HDC dc) {
        DrawSkinText(dc, u"Internet", {60, 0, 140, 14}, kInk, Weight::Normal, 12, ce::DT_CENTER, Smoothing::Plain,
                     kScreen);
        // The second line starts 11 units under the first, not 14, so the two rectangles overlap
        // by three rows.
        DrawSkinText(dc, u"Explorer", {60, 11, 140, 25}, kInk, Weight::Normal, 12, ce::DT_CENTER, Smoothing::Plain,
                     kScreen);
    });
    EXPECT_EQ(label, lines);
    const ce::Surface shortLabel = Picture([](ce::HDC dc) { DrawItemLabel(dc, u"Notes", kLabel, kInk, kScreen); });
    const ce::Surface oneLine = Picture([](ce::HDC dc) {
        DrawSkinText(dc, u"Notes", kLabel, kInk, Weight::Normal, 12, ce::DT_CENTER, Smoothing::Plain, kScreen);
    });
    EXPECT_EQ(shortLabel, oneLine) << "a label that fits is drawn as it is";
}

TEST_F(LabelTest, ALongWordIsCutWithAnEllipsisInsideItsColumn) {
    const std::u16string word = u"Supercalifragilistic";
    ASSERT_GT(Width(word), kLabel.right - kLabel.left);
    const ce::Surface label = Picture([&](ce::HDC dc) { DrawItemLabel(dc, word, kLabel, kInk, kScreen); });
    EXPECT_FALSE(InkOutside(label, kLabel));
    // The longest start of the word that fits with "..." after it.
    std::u16string fitted;
    // Starts with 19 of the 20 letters, as a word that is cut loses at least one, and ends with
    // the dots alone. The comparison is strict: a text of exactly 80 units counts as too wide, 79
    // fits.
    for (std::size_t n = word.size(); n-- > 0;)
        if (Width(word.substr(0, n) + u"...") < kLabel.right - kLabel.left) {
            fitted = word.substr(0, n) + u"...";
            break;
        }
    ASSERT_FALSE(fitted.empty());
    const ce::Surface expected = Picture([&](ce::HDC dc) {
        DrawSkinText(dc, fitted, kLabel, kInk, Weight::Normal, 12, ce::DT_CENTER, Smoothing::Plain, kScreen);
    });
    EXPECT_EQ(label, expected);
}

TEST_F(LabelTest, ADoubledAmpersandShowsOnce) {
    const ce::Surface label = Picture([](ce::HDC dc) { DrawItemLabel(dc, u"A && B", kLabel, kInk, kScreen); });
    const ce::Surface plain = Picture([](ce::HDC dc) {
        // The single ampersand must be drawn as it stands here; without DT_NOPREFIX it would be
        // taken as the mark that underlines the next character.
        DrawSkinText(dc, u"A & B", kLabel, kInk, Weight::Normal, 12, ce::DT_CENTER | ce::DT_NOPREFIX, Smoothing::Plain,
                     kScreen);
    });
    EXPECT_EQ(label, plain);
}

TEST_F(LabelTest, LargeSquareTextHasOneHeight) {
    constexpr TextScreen square{1, ScreenLayout::LargeSquare};
    const auto draw = [&](int height) {
        return Picture([&](ce::HDC dc) {
            DrawSkinText(dc, u"Close all", {0, 0, kWidth, kHeight}, kInk, Weight::Normal, height, ce::DT_CENTER,
                         Smoothing::Plain, square);
        });
    };
    // The heights 12 and 30 lie on both sides of fifteen, so equal pictures rule out a mere lower
    // or upper limit.
    EXPECT_EQ(draw(12), draw(30));
    const ce::Surface portrait = Picture([&](ce::HDC dc) {
        DrawSkinText(dc, u"Close all", {0, 0, kWidth, kHeight}, kInk, Weight::Normal, 15, ce::DT_CENTER,
                     Smoothing::Plain, kScreen);
    });
    EXPECT_EQ(draw(12), portrait) << "fifteen units, whatever is asked";
}

} // namespace
} // namespace taskwarden
