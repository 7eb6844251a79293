// Slide to unlock: the exact travel, the knob's limits, the glide back and presses during it, and the
// caption's fade.

#include "tests/lock/LockFixture.h"

#include "lock/Slider.h"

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
