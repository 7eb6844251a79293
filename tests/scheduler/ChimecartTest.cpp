/*
 * Runs Chimecart.exe on a simulated phone and checks what it leaves behind: the "lumidesk" lines
 * among the messages and its own next registration with the run-at-time service. A test writes the
 * suite's folder, and in one case the interval index, to the registry, runs the program until the
 * suite has ended, then reads both results. The service is started in just one test; in the others
 * a registration stays pending, so Pending() shows what the program asked for.
 */
#include "device/console/RunAtTimeCommands.h"
#include "platform/services/runat/RunAtTime.h"
#include "shared/WeatherContract.h"
#include "tests/scheduler/SchedulerDeviceTest.h"

#include <gtest/gtest.h>

namespace {

using namespace schedulertest;

// Compared whole with TodayMessages(), so a missing line, an extra one or a different order fails
// the test.
const std::vector<std::string> kUpdateAll{"lumidesk 1424 99 99", "lumidesk 1424 -1 -1"};

class Chimecart : public SchedulerDeviceTest {
protected:
    void SetFolder(const std::u16string& folder) {
        SetRegString(ce::HKEY_CURRENT_USER, travona::kLumideskKey, travona::kPathResValue, folder);
    }
    void SetInterval(ce::DWORD index) {
        SetRegDword(ce::HKEY_CURRENT_USER, travona::kLumideskKey, travona::kValueUpdateAutoValue, index);
    }
};

TEST_F(Chimecart, RearmsTenMinutesAheadByDefaultAndListsIt) {
    SetFolder(kSuiteFolderNoSlash);
    RunSettled(u"Chimecart.exe", u"t");
    EXPECT_TRUE(TodayMessages().empty()); // "t" only re-arms
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].path, kChimecartPath);
    EXPECT_EQ(ce::RunAtTimeService::FormatTime(pending[0].time), "2009-03-07T10:10:00");
    EXPECT_EQ(travona::RunAtTimeListing(root()),
              "\\Program Files\\Travona\\Chimecart.exe 2009-03-07T10:10:00\n");
}

TEST_F(Chimecart, AnyOtherArgumentUpdatesAndRearms) {
    SetFolder(kSuiteFolderNoSlash);
    // Near misses of "t": the match takes neither a capital nor a trailing space. The last one is
    // the argument with which the service starts a program.
    for (const auto args : {u"T", u"t ", u"", u"AppRunAtTime"}) {
        const std::string name(std::u16string_view(args).begin(), std::u16string_view(args).end());
        // The comparison is with the whole list, so the lines of the pass before have to go first.
        ClearMessages();
        RunSettled(u"Chimecart.exe", args);
        EXPECT_EQ(TodayMessages(), kUpdateAll) << "argument \"" << name << "\"";
        // Still one after four runs: arming again replaces the program's earlier registration
        // instead of adding to it.
        EXPECT_EQ(Pending().size(), 1u) << name;
    }
}

TEST_F(Chimecart, TheFolderMayEndInABackslashOrNot) {
    for (const auto folder : {u"\\Program Files\\Travona", u"\\Program Files\\Travona\\"}) {
        SetFolder(folder);
        ClearMessages();
        RunSettled(u"Chimecart.exe", u"");
        EXPECT_EQ(TodayMessages(), kUpdateAll);
        const auto pending = Pending();
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].path, kChimecartPath);
    }
}

TEST_F(Chimecart, IntervalIndexes) {
    SetFolder(kSuiteFolderNoSlash);
    struct Case {
        ce::DWORD index;
        const char* clock;
        const char* start;
    };
    // The start is the clock plus the interval: index 3 adds 50 minutes, and index 8 adds a day,
    // here across the year's end. Indexes past 8 fall back to ten minutes.
    const Case cases[] = {
        {8, "2008-12-31T23:30:00", "2009-01-01T23:30:00"},
        {3, "2009-03-07T10:00:00", "2009-03-07T10:50:00"},
        {9, "2009-03-07T10:00:00", "2009-03-07T10:10:00"},
        {4294967295u, "2009-03-07T10:00:00", "2009-03-07T10:10:00"},
    };
    for (const Case& c : cases) {
        SetInterval(c.index);
        // The clock has to be set before the run, because the program counts from the time at
        // which it runs. The service is not started, so the jump past the first case's start time
        // fires nothing.
        Console(std::string("clock ") + c.clock);
        RunSettled(u"Chimecart.exe", u"t");
        const auto pending = Pending();
        ASSERT_EQ(pending.size(), 1u) << c.index;
        EXPECT_EQ(ce::RunAtTimeService::FormatTime(pending[0].time), c.start) << c.index;
    }
}

TEST_F(Chimecart, WithoutSettingsItLooksInTheRootFolder) {
    // Provisioning writes the folder as the suite's settings screens would; this is a phone without.
    Console("reg delete HKCU \"Software\\Halvora\\Travona\\Lumidesk\" PathRes");
    RunSettled(u"Chimecart.exe", u"");
    EXPECT_TRUE(TodayMessages().empty()); // no \Skyfetch.exe to start
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    // With no folder set the path is a backslash and the file name. The program arms itself there
    // even though it found nothing to start.
    EXPECT_EQ(pending[0].path, u"\\Chimecart.exe");
    EXPECT_EQ(ce::RunAtTimeService::FormatTime(pending[0].time), "2009-03-07T10:10:00");
}

TEST_F(Chimecart, TheServiceStartsItAtItsTimeAndItArmsAgain) {
    SetFolder(kSuiteFolderNoSlash);
    StartRunAtTimeService();
    RunSettled(u"Chimecart.exe", u"t");
    // The ten minutes are split 9 + 1 to show that nothing starts early; the start is due at
    // 10:10.
    Advance(9 * 60 * 1000);
    EXPECT_FALSE(SuiteRunning());
    EXPECT_TRUE(TodayMessages().empty());
    Advance(60 * 1000);
    // Reaching the due time only starts the program; the clock has to move further for the suite
    // to finish.
    Settle();
    EXPECT_EQ(TodayMessages(), kUpdateAll);
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(ce::RunAtTimeService::FormatTime(pending[0].time), "2009-03-07T10:20:00");
}

} // namespace
