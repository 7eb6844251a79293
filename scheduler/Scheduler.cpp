/*
 * Launches the weather update unless the command line forbids it, then books this program's own
 * next start. Both program paths and the interval come from one reading of the settings.
 */
#include "scheduler/Scheduler.h"

#include "platform/kernel/Kernel.h"
#include "platform/services/runat/RunAtTime.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/User.h"
#include "scheduler/SchedulerSettings.h"
#include "scheduler/UpdateInterval.h"
#include "shared/WeatherContract.h"

#include <algorithm>

namespace chimecart {

namespace {

constexpr ce::DWORD kShellExecuteInfoSize = 60; // the structure's size on the phone
constexpr const char16_t* kOpenVerb = u"open";

void StartUpdateOfAllCities(const std::u16string& skyfetchPath) {
    ce::SHELLEXECUTEINFO info;
    info.cbSize = kShellExecuteInfoSize;
    // No flags, so no process handle is asked for and there is none to close afterwards.
    info.fMask = 0;
    info.lpVerb = kOpenVerb;
    info.lpFile = skyfetchPath.c_str();
    info.lpParameters = travona::kUpdateAllArgument;
    info.lpDirectory = nullptr;
    info.nShow = ce::SW_SHOW;
    // Nobody is told when the update cannot start; the next timed start tries again.
    ce::ShellExecuteEx(&info);
}

} // namespace

int CScheduler::Run() {
    const SchedulerSettings settings = SchedulerSettings::Read();
    if (m_commandLine != kRearmOnlyArgument)
        StartUpdateOfAllCities(ProgramPath(settings.folder, travona::kSkyfetchExe));

    // The clock is read after the launch, and the interval counts from here.
    ce::SYSTEMTIME now;
    ce::GetLocalTime(&now);
    const ce::SYSTEMTIME start = StartTimeAfter(now, UpdateInterval::OfIndex(settings.intervalIndex));
    std::u16string self = ProgramPath(settings.folder, travona::kChimecartExe);
    self.resize(std::min(self.size(), kMaxArmPathUnits));
    // One call books one start, so the chain goes on only because every run, including a
    // re-arm-only one, reaches this line.
    ce::CeRunAppAtTime(self.c_str(), &start);
    return 0;
}

} // namespace chimecart
