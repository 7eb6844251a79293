#pragma once
// A phone for the scheduler tests, with the run-at-time service's thread running and helpers that
// move the clock on until the programs that Chimecart started have ended.

#include "platform/services/runat/RunAtTimeService.h"
#include "tests/common/DeviceFixture.h"

#include <string>
#include <vector>

namespace schedulertest {

inline constexpr const char16_t* kSuiteFolderNoSlash = u"\\Program Files\\Travona";
inline constexpr const char16_t* kChimecartPath = u"\\Program Files\\Travona\\Chimecart.exe";

class SchedulerDeviceTest : public travona::testing::DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override;
    void SetUp() override;

    // Starts the program and moves the clock on until no program of the suite runs any more.
    void RunSettled(const std::u16string& exe, const std::u16string& args);
    // Moves the clock on until no program of the suite runs any more.
    void Settle();
    bool SuiteRunning();

    std::vector<std::string> TodayMessages();
    void ClearMessages();
    std::vector<ce::RunAtTimeService::Registration> Pending();
    void StartRunAtTimeService();
};

} // namespace schedulertest
