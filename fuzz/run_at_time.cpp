// The run-at-time list is a text file in the device root, read when the device starts and by tools
// that look at a root. Whatever a damaged or hand-edited file holds, reading it must end without
// fault and give only registrations the service can fire: a program, a valid time in whole seconds,
// one registration a program, soonest first.

#include "fuzz/ScratchRoot.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/FileSystem.h"
#include "platform/services/runat/RunAtTimeService.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Registration = ce::RunAtTimeService::Registration;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::ScratchRoot root("run-at-time");
    {
        std::ofstream out(ce::RunAtTimeService::FileOf(root.path()), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto registrations = ce::RunAtTimeService::Load(root.path());
    for (std::size_t i = 0; i < registrations.size(); ++i) {
        const Registration& r = registrations[i];
        Require(!r.path.empty() && ce::IsValidSystemTime(r.time) && r.time.wMilliseconds == 0);
        if (i > 0)
            Require(ce::SystemTimeToMs(registrations[i - 1].time) <= ce::SystemTimeToMs(r.time));
        for (std::size_t j = 0; j < i; ++j)
            Require(!ce::FileSystem::NamesEqual(registrations[j].path, r.path));
    }
    return 0;
}
