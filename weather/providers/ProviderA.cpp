#include "weather/providers/ProviderA.h"

#include "platform/kernel/Kernel.h"
#include "weather/PageDownload.h"
#include "weather/providers/ProviderAParser.h"

#include <algorithm>

namespace skyfetch {

bool CProviderA::Update(CityJob& job, const UpdateContext& context) {
    job.periods = {};
    job.periodCount = 0;
    if (!WeatherFileStore::IsUsableCityKey(job.cityKey))
        return false;
    bool readAny = false;
    for (std::size_t page = 0; page < provider_a::kPageCount; ++page) {
        const std::u16string address = context.settings.pageHostA + provider_a::PagePath(page, job.cityKey);
        const auto text = PageDownload::Fetch(address, context.downloadFileA);
        if (!text)
            return false;
        const auto periods = provider_a::ReadTable(provider_a::ExtractTable(*text), context.settings.imagePrefixA);
        readAny = readAny || std::ranges::any_of(periods, [](const ForecastPeriod& period) {
                      return !period.text1.empty() || !period.text2.empty() || !period.text3.empty() ||
                             !period.text4.empty();
                  });
        provider_a::AppendPage(job, periods);
    }
    // Pages that all lost their table (a site moved, an error page) must not replace a good forecast
    // with an empty one; a page that kept part of its layout still counts for what it gave.
    if (!readAny)
        return false;
    ce::GetLocalTime(&job.writeTime);
    WeatherFile file = provider_a::BuildWeatherFile(job, job.writeTime);
    provider_a::KeepEarlierParts(file, context.store.Read(job.cityKey));
    return context.store.Write(job.cityKey, file);
}

} // namespace skyfetch
