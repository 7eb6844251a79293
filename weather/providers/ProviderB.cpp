/*
 * Empties the job, then downloads and reads two pages in turn, and writes the city's file only
 * after both were read. A bad key, address or page returns false before that write.
 */
#include "weather/providers/ProviderB.h"

#include "platform/kernel/Kernel.h"
#include "weather/PageDownload.h"
#include "weather/providers/ProviderBParser.h"

namespace skyfetch {

bool CProviderB::Update(CityJob& job, const UpdateContext& context) {
    job.periods = {};
    job.periodCount = 0;
    if (!WeatherFileStore::IsUsableCityKey(job.cityKey))
        return false;
    const auto first = provider_b::FirstPageAddress(job.pageAddress);
    if (!first)
        return false;
    for (const std::u16string& address : {*first, provider_b::SecondPageAddress(*first)}) {
        const auto page = PageDownload::Fetch(address, context.downloadFileB);
        if (!page || !provider_b::ReadPage(*page, job))
            return false;
    }
    // Stays 0 after a failure, even if some periods were filled.
    job.periodCount = provider_b::kPeriodCount;
    ce::GetLocalTime(&job.writeTime);
    return context.store.Write(job.cityKey, provider_b::BuildWeatherFile(job, job.writeTime));
}

} // namespace skyfetch
