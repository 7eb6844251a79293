// Slide to unlock: the exact travel, the knob's limits, the glide back and presses during it, and the
// caption's fade.

#include "tests/lock/LockFixture.h"

#include "lock/Slider.h"

#include <algorithm>

namespace lockveil::testing {
namespace {

constexpr int kPressX = skin::kSlideBar.left + 5;
constexpr int kPressY = skin::kSlideBar.top + 5;
constexpr int kKnobMiddleY = skin::kSlideBar.top + skin::kKnobHeight / 2;

class LockSlider : public LockFixture {
protected:
    void Down(int x) {
        Console("down " + std::to_string(x) + " " + std::to_string(kPressY));
        Idle();
    }
    void Move(int x) {
        Console("move " + std::to_string(x) + " " + std::to_string(kPressY));
        Idle();
    }
    void Up(int x) {
        Console("up " + std::to_string(x) + " " + std::to_string(kPressY));
        Idle();
    }
    // Where the knob is drawn: the left edge of its colour along the strip's middle row.
    int KnobLeft() {
        const ce::Surface screen = Shot();
        for (int x = skin::kSlideBar.left; x <= skin::kSlideBar.right; ++x)
            if (screen.pixel(x, kKnobMiddleY) == skin::kKnob)
                return x;
        return -1;
    }
    static ce::MSG Stylus(ce::UINT message, int x, int y) {
        return ce::MSG{ce::HWND{},
                       message,
                       message == ce::WM_LBUTTONUP ? 0u : ce::MK_LBUTTON,
                       ce::MAKELPARAM(static_cast<ce::WORD>(x), static_cast<ce::WORD>(y)),
                       0,
                       {}};
    }
};

TEST_F(LockSlider, DragExactlyAtTheTravelDoesNotUnlockOnePixelMoreDoes) {
    StartLocked();
    Down(kPressX);
    Move(kPressX + skin::kTravel);
    EXPECT_TRUE(LockShown());
    EXPECT_EQ(KnobLeft(), skin::kSlideBar.left + skin::kTravel);
    Move(kPressX + skin::kTravel + 1);
    EXPECT_FALSE(LockShown());
    EXPECT_TRUE(Visible(Taskbar()));
}

TEST_F(LockSlider, KnobStaysAtTheLeftEdgeWhenMovedLeftOfTheOrigin) {
    StartLocked();
    Down(kPressX + 20);
    Move(0);
    EXPECT_EQ(KnobLeft(), skin::kSlideBar.left);
    Move(kPressX + 50);
    EXPECT_EQ(KnobLeft(), skin::kSlideBar.left + 30);
}

TEST_F(LockSlider, ReleasedEarlyTheKnobGlidesBackToRest) {
    StartLocked();
    Down(kPressX);
    Move(kPressX + 95);
    EXPECT_EQ(KnobLeft(), skin::kSlideBar.left + 95);
    Up(kPressX + 95);
    EXPECT_EQ(KnobLeft(), skin::kSlideBar.left);
    EXPECT_TRUE(LockShown());
    // At rest again, a press starts a drag as before.
    Down(kPressX);
    Move(kPressX + skin::kTravel + 1);
    EXPECT_FALSE(LockShown());
}

TEST_F(LockSlider, PressDuringTheGlideBackDoesNotStartADrag) {
    StartLocked();
    Down(kPressX);
    Move(kPressX + 100);
    // The press arrives with the release, so it finds the knob gliding back.
    PostTogether(
        {Stylus(ce::WM_LBUTTONUP, kPressX + 100, kPressY), Stylus(ce::WM_LBUTTONDOWN, kPressX, kPressY)});
    Idle();
    EXPECT_EQ(KnobLeft(), skin::kSlideBar.left);
    Move(kPressX + skin::kTravel + 1);
    Up(kPressX + skin::kTravel + 1);
    EXPECT_TRUE(LockShown());
    EXPECT_EQ(KnobLeft(), skin::kSlideBar.left);
}

TEST_F(LockSlider, PressOutsideTheKnobDoesNotDrag) {
    StartLocked();
    Down(skin::kSlideBar.left + skin::kKnobWidth + 2);
    Move(skin::kSlideBar.right + 5);
    EXPECT_TRUE(LockShown());
    EXPECT_EQ(KnobLeft(), skin::kSlideBar.left);
}

// The caption is white text laid over the strip by its coverage: every pixel of its box is the
// strip's colour lifted towards white by one amount in all three channels, so no edge is tinted.
TEST_F(LockSlider, TheCaptionHasNoFringeAndFadesOutByTheMiddle) {
    StartLocked();
    const ce::RECT caption{skin::kSlideBar.left + skin::kKnobWidth + 5, skin::kSlideBar.top,
                           skin::kSlideBar.right - 5 + 1, skin::kSlideBar.bottom + 1};
    const auto lift = [](int value, int ground) { return (value - ground) / double(255 - ground); };
    const ce::Surface shot = Region(caption);
    int lifted = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const ce::COLORREF c = shot.pixel(x, y);
            if (c == skin::kBackground)
                continue;
            ++lifted;
            const double r = lift(ce::GetRValue(c), ce::GetRValue(skin::kBackground));
            const double g = lift(ce::GetGValue(c), ce::GetGValue(skin::kBackground));
            const double b = lift(ce::GetBValue(c), ce::GetBValue(skin::kBackground));
            ASSERT_GE(std::min({r, g, b}), 0.0) << x << "," << y;
            ASSERT_LT(std::max({r, g, b}) - std::min({r, g, b}), 0.02) << x << "," << y;
        }
    EXPECT_GT(lifted, 100); // the caption is there

    // Once the knob passes the middle of the screen the caption is gone.
    Down(kPressX);
    Move(kPressX + 120);
    const ce::RECT right{skin::kSlideBar.left + 120 + skin::kKnobWidth, caption.top, caption.right,
                         caption.bottom};
    const ce::Surface faded = Region(right);
    for (int y = 0; y < faded.height(); ++y)
        for (int x = 0; x < faded.width(); ++x)
            ASSERT_EQ(faded.pixel(x, y), skin::kBackground) << x << "," << y;
}

// A knob whose mask is damaged (not a zlib stream, or a whole one that is too short) keeps its
// picture, the rest of the skin stays, the log says what happened, and the phone still unlocks.
class DamagedKnobMask : public LockSlider, public ::testing::WithParamInterface<std::vector<std::uint8_t>> {};

TEST_P(DamagedKnobMask, KeepsThePictureAndThePhoneStillUnlocks) {
    WritePack(GetParam());
    StartLocked();
    EXPECT_EQ(Pixel(120, 200), skin::kBackground);
    EXPECT_EQ(KnobLeft(), skin::kSlideBar.left);
    EXPECT_NE(Log().find("picture 25 has a damaged mask"), std::string::npos) << Log();
    Unlock();
    EXPECT_FALSE(LockShown());
}

INSTANTIATE_TEST_SUITE_P(Masks, DamagedKnobMask,
                         ::testing::Values(std::vector<std::uint8_t>{1, 2, 3, 4, 5},
                                           // zlib's compress of a single zero byte
                                           std::vector<std::uint8_t>{0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01,
                                                                     0x00, 0x01}));

TEST(SliderFade, HalfStrengthAtRestGoneHalfwayToTheMiddle) {
    // A 240 wide client with the strip at 10: the middle is 120, 110 pixels on.
    EXPECT_EQ(Slider::FadePercent(10, 10, 240), 50);
    EXPECT_EQ(Slider::FadePercent(32, 10, 240), 70);
    EXPECT_EQ(Slider::FadePercent(64, 10, 240), 99);
    EXPECT_EQ(Slider::FadePercent(65, 10, 240), 100);
    EXPECT_EQ(Slider::FadePercent(121, 10, 240), 100);
}

TEST(SliderFade, StripStartingAtTheMiddleNeitherDividesByZeroNorHidesTheCaptionAtRest) {
    EXPECT_EQ(Slider::FadePercent(120, 120, 240), 50);
    EXPECT_EQ(Slider::FadePercent(121, 120, 240), 100);
    EXPECT_EQ(Slider::FadePercent(130, 130, 240), 100); // right of the middle there is nothing to fade
}

} // namespace
} // namespace lockveil::testing
