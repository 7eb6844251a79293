// The shell's taskbar shows the phone's state beside its clock and repaints as soon as a value
// changes, with the clock standing still (no look again and again): the pictures before and after a
// change differ, and undoing the change gives the first picture back.

#include "tests/common/DeviceFixture.h"

#include "device/stock/Shell.h"
#include "device/stock/TaskbarStatus.h"

namespace {

constexpr ce::RECT kTaskbar{0, 0, 240, travona::stock::kTaskbarRows};

class TaskbarTest : public travona::testing::DeviceFixture {
protected:
    ce::Surface Taskbar() {
        Idle();
        const ce::Surface screen = Shot();
        ce::Surface bar(kTaskbar.right, kTaskbar.bottom);
        for (int y = 0; y < kTaskbar.bottom; ++y)
            for (int x = 0; x < kTaskbar.right; ++x)
                bar.set_pixel(x, y, screen.pixel(x, y));
        return bar;
    }
    ce::Surface After(const std::string& command) {
        Console(command);
        return Taskbar();
    }
};

TEST_F(TaskbarTest, EveryStateValueShowsAndGoesAgain) {
    struct Change {
        std::string show;
        std::string undo;
    };
    Console("battery 60");
    for (const Change& change :
         {Change{"signal 90", "signal 0"}, Change{"radio off", "radio on"}, Change{"radio absent", "radio on"},
          Change{"bluetooth 1", "bluetooth 0"}, Change{"call 5550100", "hangup"}, Change{"sms 3", "sms 0"},
          Change{"email 2", "email 0"}, Change{"missed 1", "missed 0"}, Change{"power ac on", "power ac off"},
          Change{"battery 10", "battery 60"}}) {
        SCOPED_TRACE(change.show);
        const ce::Surface before = Taskbar();
        EXPECT_NE(After(change.show), before);
        EXPECT_EQ(After(change.undo), before);
    }
}

TEST_F(TaskbarTest, ACallInProgressLooksOtherThanARingingOne) {
    const ce::Surface ringing = After("call 5550100");
    EXPECT_NE(After("answer"), ringing);
}

TEST_F(TaskbarTest, TheBarsFollowTheRawSignalAndAFullBatteryOnTheChargerNoLongerCharges) {
    const ce::Surface five = After("signal 81");
    EXPECT_EQ(After("signal 100"), five) << "five bars above 80";
    const ce::Surface four = After("signal 80");
    EXPECT_NE(four, five);
    EXPECT_EQ(After("signal 61"), four) << "four bars above 60";
    // Charging shows only while the battery is not full.
    const ce::Surface full = After("battery 100");
    EXPECT_EQ(After("power ac on"), full);
    const ce::Surface charging = After("battery 99");
    EXPECT_NE(After("power ac off"), charging);
}

// Setting the clock is told at once, with the manual clock standing still: a shot taken right after
// `clock` must not show the time the bar was painted with at boot.
TEST_F(TaskbarTest, TheClockAndTheDateFollowTheDeviceClockWhenItIsSet) {
    const ce::Surface ten = Taskbar();
    EXPECT_NE(After("clock 2009-03-07T13:47:00"), ten);
    EXPECT_EQ(After("clock 2009-03-07T10:00:00"), ten);
    const ce::Surface saturday = Shot();
    Console("clock 2009-03-08T10:00:00");
    Idle();
    EXPECT_NE(Shot(), saturday) << "the Today screen's date";
}

TEST(SignalBars, FiveStepsOfTwenty) {
    for (const auto& [raw, bars] : std::vector<std::pair<int, int>>{
             {0, 0}, {1, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}, {60, 3}, {61, 4}, {80, 4}, {81, 5}, {100, 5}})
        EXPECT_EQ(travona::stock::SignalBars(raw), bars) << raw;
}

} // namespace
