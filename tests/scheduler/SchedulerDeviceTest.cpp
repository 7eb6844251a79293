/*
 * Drives a simulated phone for the scheduler tests. SetUp only installs a small program whose body
 * is the run-at-time service's Serve(); nothing fires until StartRunAtTimeService starts it. Tests
 * start programs, step the clock until no program of the suite runs, and then read the message log
 * and the pending registrations.
 */
#include "tests/scheduler/SchedulerDeviceTest.h"

#include "device/stock/StandInLog.h"
#include "platform/kernel/FileSystem.h"

namespace schedulertest {

namespace {
constexpr std::uint64_t kStepMs = 500;
// With 500 ms a step, Settle gives up after 1,000,000 ms, or 16 minutes 40 seconds, of device
// time.
constexpr int kMaxSteps = 2000;
constexpr const char* kServiceImage = "runattimetest";
constexpr const char16_t* kServiceExe = u"\\Windows\\runattimetest.exe";
} // namespace

void SchedulerDeviceTest::RegisterTestImages(ce::Device& device) {
    // The name must equal kServiceImage, by which SetUp installs the program.
    device.RegisterImage(u"runattimetest", [](ce::HINSTANCE, const std::u16string&, int) {
        return static_cast<int>(ce::CurrentDevice().service<ce::RunAtTimeService>().Serve());
    });
}

void SchedulerDeviceTest::SetUp() {
    DeviceFixture::SetUp();
    InstallImage(kServiceExe, kServiceImage);
}

void SchedulerDeviceTest::StartRunAtTimeService() {
    Start(kServiceExe);
}

bool SchedulerDeviceTest::SuiteRunning() {
    for (const auto& process : device().Processes())
        if (ce::FileSystem::NamesEqual(process->exe_name(), u"Skyfetch.exe") ||
            ce::FileSystem::NamesEqual(process->exe_name(), u"Chimecart.exe"))
            return true;
    return false;
}

void SchedulerDeviceTest::Settle() {
    for (int step = 0; step < kMaxSteps && SuiteRunning(); ++step)
        Advance(kStepMs);
    // Reports programs that hang as a failure instead of looping for ever.
    EXPECT_FALSE(SuiteRunning()) << "the suite's programs did not end";
}

void SchedulerDeviceTest::RunSettled(const std::u16string& exe, const std::u16string& args) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(Start(exe, args));
    Settle();
}

std::vector<std::string> SchedulerDeviceTest::TodayMessages() {
    std::vector<std::string> today;
    // rfind from position 0 can match only at the start, so this keeps the lines that begin with
    // "lumidesk ".
    for (const auto& line : Messages())
        if (line.rfind("lumidesk ", 0) == 0)
            today.push_back(line);
    return today;
}

void SchedulerDeviceTest::ClearMessages() {
    device().service<travona::StandInLog>().Clear();
}

std::vector<ce::RunAtTimeService::Registration> SchedulerDeviceTest::Pending() {
    return device().service<ce::RunAtTimeService>().Pending();
}

} // namespace schedulertest
