#pragma once
// A phone for the weather tests: Skyfetch's settings point at a web server on 127.0.0.1, and helpers
// run a program until it ends (moving the manual clock on in small steps), read the data files and
// build the provider pages.

#include "platform/services/net/NetService.h"
#include "tests/common/DeviceFixture.h"
#include "tests/weather/LocalServer.h"
#include "tests/weather/WeatherPages.h"
#include "weather/WeatherData.h"

#include <optional>
#include <string>
#include <vector>

namespace weathertest {

inline constexpr const char16_t* kSuiteFolder = u"\\Program Files\\Travona\\";

std::u16string Wide(std::string_view ascii);

// Provider A's periods in order from a first part of a day, over the dates given (UTF-8, in the site's
// words, e.g. "дек 31 Ср"), four parts a day.
std::vector<PeriodA> PeriodsFrom(int firstPart, const std::vector<std::string>& dates, std::size_t count);

class WeatherDeviceTest : public travona::testing::DeviceFixture {
protected:
    void SetUp() override;

    // The program run to its end; its exit code, or nothing when it did not end in `limitMs` of
    // device time.
    std::optional<ce::DWORD> RunToEnd(const std::u16string& exe, const std::u16string& args,
                                      std::uint64_t limitMs = 30 * 60 * 1000);
    bool RunUntilEnded(ce::Process& process, std::uint64_t limitMs = 30 * 60 * 1000);

    std::string DataFileBytes(const std::u16string& cityKey);
    std::optional<skyfetch::WeatherFile> DataFile(const std::u16string& cityKey);
    void WriteDataFile(const std::u16string& cityKey, const std::string& bytes);

    // Serves provider A's three pages of a city; `overlap` repeats each page's last period first on
    // the next page, as the site does.
    void ServeProviderA(const std::string& cityKey, const std::vector<PeriodA>& periods, bool overlap);
    // Serves provider B's two pages below `folder` ("/en/w1/"); returns the page address to ask for.
    // The second forecast day's heading decides the first day's weekday.
    std::string ServeProviderB(const std::string& folder, const std::string& secondDay = "Wed, Mar 11");

    ce::NetService& net() { return device().service<ce::NetService>(); }
    // The names of the files in a device folder that match a pattern.
    std::vector<std::u16string> Files(const std::u16string& pattern);

    LocalServer server;
};

} // namespace weathertest
