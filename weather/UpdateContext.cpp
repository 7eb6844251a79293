/*
 * Builds the context of one run, with the process id in both download names so that two runs alive
 * at once write different files.
 */
#include "weather/UpdateContext.h"

#include "platform/kernel/Kernel.h"
#include "support/ProgramFolder.h"

namespace skyfetch {

namespace {
constexpr std::u16string_view kDownloadStemA = u"temp";
constexpr std::u16string_view kDownloadStemB = u"tempAcc";
constexpr std::u16string_view kDownloadExtension = u".dat";
} // namespace

UpdateContext UpdateContext::ForThisProcess(SkyfetchSettings settings) {
    const std::u16string folder = support::ProgramFolder();
    const std::string id = std::to_string(ce::GetCurrentProcessId());
    // The id is plain digits, so widening it char by char is exact: process 412 gets "temp412.dat"
    // and "tempAcc412.dat".
    const std::u16string tag(id.begin(), id.end());
    auto name = [&](std::u16string_view stem) {
        return folder + std::u16string(stem) + tag + std::u16string(kDownloadExtension);
    };
    return UpdateContext{std::move(settings), folder, WeatherFileStore(folder), name(kDownloadStemA),
                         name(kDownloadStemB)};
}

} // namespace skyfetch
