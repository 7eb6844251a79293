// Taskwarden's skinned message box, run as its callers run it: the buttons and icon of each style,
// the layout at both scales, pressing, the do-not-show option, dragging, a screen change, and the
// platform's box when the skin's pictures are missing.

#include "tests/tasks/BoxFixture.h"

#include "tasks/MessageBoxLayout.h"

#include "platform/services/sound/SoundPlayer.h"
#include "platform/user/MessageBoxLog.h"
#include "platform/kernel/Strings.h"
#include "platform/user/User.h"

#include <filesystem>
#include <optional>

namespace taskwarden::testing {
namespace {

constexpr const char* kShortText = "Saved.";
constexpr const char* kLongText =
    "The item will be removed from the home applications, and the list saved when the sheet closes.";

// All three channels must be dark, so the white ground and the pale edges of letters do not count
// as text.
bool IsText(ce::COLORREF pixel) { return ce::GetRValue(pixel) < 90 && ce::GetGValue(pixel) < 90 && ce::GetBValue(pixel) < 90; }

class MessageBoxTest : public BoxFixture {
protected:
    // The factor from the box's units to screen pixels; tests that run on the default screen alone
    // leave it out in places and so hold at scale 1 only.
    int s() const { return scale(); }
    // Asks for the rectangle at each call, so it follows a box that has been dragged or centred
    // again.
    ce::RECT Box() { return ScreenRect(BoxWindow()); }
    // A point inside button `index` of `count` at its lower left, below the label.
    ce::POINT ButtonPoint(int index, int count) {
        const ce::RECT r = Box();
        // A lone button takes the middle place whatever the index: at scale 1 the point lies 159 /
        // 2 + 3 = 82 from the box's left edge, against 41 and 124 for a pair. Multiplying before
        // halving keeps the odd unit at scale 2, giving 159 and not 158.
        const int x = count == 1 ? 159 * s() / 2 : (index == 0 ? 38 : 121) * s();
        return {r.left + x + 3, r.bottom - 10 * s() - 2};
    }
    // Split from Up so that a test can look at the screen, or move the stylus, while it is down.
    void Down(ce::POINT p) {
        Console("down " + std::to_string(p.x) + " " + std::to_string(p.y));
        Idle();
    }
    void Up(ce::POINT p) {
        Console("up " + std::to_string(p.x) + " " + std::to_string(p.y));
        Idle();
    }
    // The left and right ends of the text's ink between two rows of the box, in box coordinates.
    std::pair<int, int> InkSpan(int fromRow, int toRow) {
        const ce::RECT r = Box();
        const ce::Surface screen = Shot();
        // Without ink these starting values come back unchanged, so a negative right end means an
        // empty stretch; InkLines tests for that. With ink, both ends are pixels that carry it.
        int left = 1 << 20, right = -1;
        for (int y = r.top + fromRow; y < r.top + toRow; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (IsText(screen.pixel(x, y))) {
                    left = std::min(left, x - r.left);
                    right = std::max(right, x - r.left);
                }
        return {left, right};
    }
    // The ink spans of the text's lines, top to bottom: runs of rows with ink.
    std::vector<std::pair<int, int>> InkLines(int fromRow, int toRow) {
        std::vector<std::pair<int, int>> lines;
        bool inLine = false;
        int start = 0;
        // Runs one step past the last row, where ink is taken as false, so that a line reaching
        // the bottom is closed too: with ink in rows 10 to 12 and toRow 13, step 13 stores
        // InkSpan(10, 13). InkSpan takes a new picture of the screen at each call, so the box must
        // stand still meanwhile.
        for (int row = fromRow; row <= toRow; ++row) {
            const bool ink = row < toRow && InkSpan(row, row + 1).second >= 0;
            if (ink && !inLine)
                start = row;
            else if (!ink && inLine)
                lines.push_back(InkSpan(start, row));
            inLine = ink;
        }
        return lines;
    }
};

struct ScreenCase {
    const char* name;
    std::pair<int, int> screen;
    int high; // which picture of each pair the box shows
};
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxScreens : public MessageBoxTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The case's own screen size replaces the fixture's, which is what brings up the box at scale
    // 1 or 2.
    std::pair<int, int> Screen() const override { return GetParam().screen; }
};

TEST_P(MessageBoxScreens, TheBoxIsCentredAndDrawnFromThePicturesOfItsScale) {
    const ScreenCase& c = GetParam();
    // 36 is 0x24: Yes and No with the question icon.
    auto process = ShowBox(36, kShortText);
    const ce::RECT r = Box();
    // The later points are counted from this width, so a wrong one ends the test here. At 240
    // pixels the box leaves (240 - 236) / 2 = 2 at the left, at 480 it leaves 4.
    ASSERT_EQ(r.right - r.left, 236 * s());
    EXPECT_EQ(r.left, (c.screen.first - 236 * s()) / 2);
    EXPECT_EQ(r.top, (c.screen.second - (r.bottom - r.top)) / 2);
    const ce::Surface screen = Shot();
    EXPECT_EQ(screen.pixel(r.left + 233 * s(), r.top + 1), box::kTitle[c.high]);
    EXPECT_EQ(screen.pixel(r.left + 3 * s(), r.top + 3 * s()), box::kIcon[0]) << "the question icon";
    for (int k = 0; k < 2; ++k) {
        const ce::POINT p = ButtonPoint(k, 2);
        EXPECT_EQ(screen.pixel(p.x, p.y), box::kButton[c.high]) << k;
    }
    EXPECT_EQ(screen.pixel(r.left + 118 * s(), r.bottom - 11 * s()), ce::RGB(255, 255, 255)) << "between the buttons";

    // The picture is taken with the stylus still down, as the box is answered, and gone, after the
    // release.
    Down(ButtonPoint(1, 2));
    const ce::POINT p = ButtonPoint(1, 2);
    EXPECT_EQ(Shot().pixel(p.x, p.y), box::kPressed[c.high]);
    Up(p);
    EXPECT_EQ(WaitExit(*process), 7u) << "No";
}

INSTANTIATE_TEST_SUITE_P(Scales, MessageBoxScreens,
                         ::testing::Values(ScreenCase{"Scale1", {240, 320}, 0}, ScreenCase{"Scale2", {480, 640}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, EachStyleHasItsButtonsResultsAndIcon) {
    // The style's low hex digit chooses the buttons and the next one the icon: 0x35 is 5 for Retry
    // and Cancel with 3 for the warning. The result is the platform's number of the tapped button,
    // here 4 for Retry. Icon 0 stands both for the question and for no icon.
    struct Case {
        ce::UINT style;
        int buttons;
        int tapped;
        ce::DWORD result;
        int icon;
    } cases[] = {
        {0x00, 1, 0, 1, 0},  // OK, no icon
        {0x01, 2, 1, 2, 0},  // OK, Cancel
        {0x14, 2, 0, 6, 3},  // Yes, No, error
        {0x35, 2, 0, 4, 2},  // Retry, Cancel, warning
        {0x45, 2, 1, 2, 1},  // information
        {0x26, 1, 0, 1, 0},  // a style the table lacks: OK, question
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto process = ShowBox(c.style, kShortText);
        const ce::RECT r = Box();
        const ce::Surface screen = Shot();
        EXPECT_EQ(screen.pixel(r.left + 3, r.top + 3), box::kIcon[c.icon]);
        for (int k = 0; k < c.buttons; ++k) {
            const ce::POINT p = ButtonPoint(k, c.buttons);
            EXPECT_EQ(screen.pixel(p.x, p.y), box::kButton[0]) << k;
        }
        const ce::POINT p = ButtonPoint(c.tapped, c.buttons);
        Tap(p.x, p.y);
        EXPECT_EQ(WaitExit(*process), c.result);
    }
}

TEST_F(MessageBoxTest, StylesWithoutButtonsCanOnlyBeMoved) {
    // A box with one button is measured first, as the height the boxes without buttons must match;
    // the same text keeps the line count equal.
    auto withButton = ShowBox(0, kShortText);
    const int height = Box().bottom - Box().top;
    Tap(ButtonPoint(0, 1).x, ButtonPoint(0, 1).y);
    ASSERT_EQ(WaitExit(*withButton), 1u);
    for (ce::UINT style : {2u, 3u}) {
        SCOPED_TRACE(style);
        auto process = ShowBox(style, kShortText);
        const ce::RECT r = Box();
        EXPECT_EQ(r.bottom - r.top, height) << "the row the buttons would take stays";
        const ce::POINT where = ButtonPoint(0, 1);
        EXPECT_EQ(Shot().pixel(where.x, where.y), ce::RGB(255, 255, 255));
        Tap(where.x, where.y);
        Advance(1000);
        Idle();
        EXPECT_FALSE(WaitExit(*process, std::chrono::milliseconds(0))) << "nothing answers it";
        // A drag on the title bar moves it by the stylus's way.
        Down({r.left + 200, r.top + 5});
        // The stylus goes from (200, 5) to (215, 30) within the box, so the box must shift by 15
        // and 25.
        Console("move " + std::to_string(r.left + 215) + " " + std::to_string(r.top + 30));
        Idle();
        Up({r.left + 215, r.top + 30});
        const ce::RECT moved = Box();
        EXPECT_EQ(moved.left, r.left + 15);
        EXPECT_EQ(moved.top, r.top + 25);
        // With no button to tap, the test ends the process by closing the window, and the result
        // is 2, the number for Cancel.
        Send(BoxWindow(), ce::WM_CLOSE);
        EXPECT_EQ(WaitExit(*process), 2u);
    }
}

TEST_F(MessageBoxTest, AShortTextIsCentredALongOneWrapped) {
    auto shortBox = ShowBox(0, kShortText);
    const ce::RECT small = Box();
    // The rows searched start under the title bar and end above the buttons, so neither the
    // caption nor a button's label counts as text ink.
    const auto [left, right] = InkSpan(box::kTitleHeight + 8, small.bottom - small.top - 10 - box::kButtonHeight);
    ASSERT_LT(left, right);
    // The sum of both ends is twice the middle: a text centred in 236 units gives about 236, with
    // up to 3 allowed either way.
    EXPECT_NEAR(left + right, 236, 3) << "centred: " << left << " to " << right;
    Tap(ButtonPoint(0, 1).x, ButtonPoint(0, 1).y);
    WaitExit(*shortBox);

    auto longBox = ShowBox(0, kLongText);
    const ce::RECT large = Box();
    EXPECT_GT(large.bottom - large.top, small.bottom - small.top + 10) << "more than one line";
    const auto [wrappedLeft, wrappedRight] =
        InkSpan(box::kTitleHeight + 8, large.bottom - large.top - 10 - box::kButtonHeight);
    EXPECT_GE(wrappedRight - wrappedLeft, 180) << "wrapped across the width";
    // Every line starts at the text's left edge; the last, shorter one ends before the others.
    const auto lines = InkLines(box::kTitleHeight + 8, large.bottom - large.top - 10 - box::kButtonHeight);
    ASSERT_GE(lines.size(), 2u);
    for (const auto& [left, right] : lines)
        EXPECT_NEAR(left, wrappedLeft, 1);
    // A last line that ends early while starting at the common left edge shows that wrapped text
    // is not centred.
    EXPECT_LT(lines.back().second, wrappedRight - 10);
    Tap(ButtonPoint(0, 1).x, ButtonPoint(0, 1).y);
    EXPECT_EQ(WaitExit(*longBox), 1u);
}

TEST_F(MessageBoxTest, TheDoNotShowOptionAddsItsStateToTheResult) {
    // The button's number stays in the low bits: OK is 1, so a ticked box gives 17 and a clear one
    // 33.
    struct Case {
        bool tick;
        ce::DWORD result;
    } cases[] = {{true, 1 + 16}, {false, 1 + 32}};
    for (const Case& c : cases) {
        auto process = ShowBox(0, kShortText, true);
        const ce::RECT r = Box();
        // The check box row lies over the buttons, from the text's left edge.
        const int rowTop = r.bottom - r.top - 10 - box::kButtonHeight - 25;
        // Zero means not found yet; the first hit ends the scan, and the point is set one pixel to
        // its right, inside the check box.
        ce::POINT check{};
        const ce::Surface before = Shot();
        for (int x = r.left; x < r.right && !check.x; ++x)
            if (before.pixel(x, r.top + rowTop + 2) == box::kClear)
                check = {x + 1, r.top + rowTop + 2};
        ASSERT_TRUE(check.x) << "the clear half is shown";
        if (c.tick) {
            Tap(check.x, check.y);
            EXPECT_EQ(Shot().pixel(check.x, check.y), box::kTicked);
        }
        Tap(ButtonPoint(0, 1).x, ButtonPoint(0, 1).y);
        EXPECT_EQ(WaitExit(*process), c.result);
    }
}

TEST_F(MessageBoxTest, AScreenChangeCentresTheBoxAgain) {
    auto process = ShowBox(0, kShortText);
    // The height from before the turn goes into the expected place, so a box that grew or shrank
    // would miss its top. The left edge is due at (320 - 236) / 2 = 42.
    const int height = Box().bottom - Box().top;
    Console("rotate 320x240");
    Idle();
    const ce::RECT r = Box();
    EXPECT_EQ(r.left, (320 - 236) / 2);
    EXPECT_EQ(r.top, (240 - height) / 2);
    EXPECT_EQ(Shot().pixel(r.left + 233, r.top + 1), box::kTitle[0]);
}

TEST_F(MessageBoxTest, TheIconChoosesTheSoundFromTheSoundTable) {
    constexpr const char* kTable = "// the phone's own\nsuccess = success.wav\nwarning = warning.wav\nerror = error.wav\n";
    const std::string folder = "\\Program Files\\Travona\\Sound\\";
    // The table of junk is built with its length, 19, because it holds a zero byte at which a
    // plain C string would end.
    struct Case {
        const char* what;
        ce::UINT style;
        std::optional<std::string> table; // nothing: no table at all
        std::string played;               // empty: silence
    } cases[] = {
        {"information plays the warning", 0x40, kTable, "warning.wav"},
        {"a warning", 0x31, kTable, "warning.wav"},
        {"a question plays success", 0x24, kTable, "success.wav"},
        {"no icon plays success", 0x00, kTable, "success.wav"},
        {"an error", 0x10, kTable, "error.wav"},
        {"an empty first error line silences errors", 0x10, "error = \nerror = error.wav\n", ""},
        {"a key naming a missing file", 0x10, "error = gone.wav\n", ""},
        {"a table of junk", 0x40, std::string("\x01\xfe=\n\0warning\n=====\n", 19), ""},
        {"no table", 0x40, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.table)
            WriteSoundTable(*c.table);
        else
            std::filesystem::remove(HostPath(u"\\Program Files\\Travona\\Sound\\Sound.inf"));
        // The player's list keeps the sounds of earlier cases, so each case looks at its growth:
        // by none for silence, by one otherwise.
        const std::size_t before = device().service<ce::SoundPlayer>().played().size();
        auto process = ShowBox(c.style, kShortText);
        const auto played = device().service<ce::SoundPlayer>().played();
        if (c.played.empty()) {
            EXPECT_EQ(played.size(), before);
        } else {
            ASSERT_EQ(played.size(), before + 1);
            const std::string path(played.back().path.begin(), played.back().path.end());
            EXPECT_EQ(ce::EqualIgnoringCase(path, folder + c.played), true) << path;
        }
        // A lone button sits elsewhere than the first of a pair, so the count must be right for
        // the tap to end the box.
        const int buttons = static_cast<int>(ButtonsForStyle(c.style).size());
        Tap(ButtonPoint(0, buttons).x, ButtonPoint(0, buttons).y);
        EXPECT_TRUE(WaitExit(*process));
    }
}

TEST_F(MessageBoxTest, WithoutItsPicturesThePlatformBoxAsksInstead) {
    struct Case {
        const char* what;
        bool iconPack;
        const char* index; // null keeps the test skin's description, empty removes it
    } cases[] = {
        {"the icon pack is no pack", false, nullptr},
        {"the description names no box packs", true, "SkinGeneral=tgen.pak\n"},
        {"no description", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew in each round and before the description is touched, so what one case
        // removes or overwrites is back for the next.
        WriteBoxSkin(c.iconPack);
        const std::u16string index = u"\\Program Files\\Travona\\interfaces\\Default.inf";
        if (c.index && *c.index)
            WriteFile(index, c.index);
        else if (c.index)
            std::filesystem::remove(HostPath(index));
        // The log also holds the boxes of earlier rounds; one more entry shows that the platform's
        // box came up, and its type that the caller's style was passed on unchanged.
        const std::size_t shown = device().service<ce::MessageBoxLog>().boxes().size();
        auto process = ShowBox(0x24, kShortText);
        const auto boxes = device().service<ce::MessageBoxLog>().boxes();
        ASSERT_EQ(boxes.size(), shown + 1);
        EXPECT_EQ(boxes.back().text, u"Saved.");
        EXPECT_EQ(boxes.back().caption, u"Travona");
        EXPECT_EQ(boxes.back().type, 0x24u);
        Console("key 0x71"); // the platform box's right soft key: its last button, No
        EXPECT_EQ(WaitExit(*process), 7u);
    }
}

} // namespace
} // namespace taskwarden::testing
