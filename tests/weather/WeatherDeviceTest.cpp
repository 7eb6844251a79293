/*
 * Sets up a device whose weather settings lead to the test's own web server, then gives the tests
 * their steps: serve a provider's pages, run a program, read the data file it left. Time is moved
 * by hand, so a program that sleeps or polls gets on only while RunUntilEnded advances the clock.
 * Pages have to be served before the program that asks for them is run.
 */
#include "tests/weather/WeatherDeviceTest.h"

#include "platform/kernel/FileApi.h"
#include "shared/WeatherContract.h"

#include <chrono>

namespace weathertest {

namespace {
// The clock moves on by this much at a time while a program runs: Skyfetch's slowest poll.
constexpr std::uint64_t kStepMs = 500;
// In the order of the day from night on, since PeriodsFrom uses the part number modulo 4 as the
// index.
const char* const kPartWords[] = {"Ночь", "Утро", "День", "Вечер"};
} // namespace

std::u16string Wide(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Parts are counted through from the first date's night. With `firstPart` 3, period 0 is the
// evening of dates[0] and period 1, at position 4, the night of dates[1]. Too few dates make at()
// throw.
std::vector<PeriodA> PeriodsFrom(int firstPart, const std::vector<std::string>& dates, std::size_t count) {
    std::vector<PeriodA> periods;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(firstPart) + i;
        PeriodA period{HeaderCell(kPartWords[at % 4], dates.at(at / 4))};
        // Each period carries its own number, e.g. `2<br>-2` for the third, so a test can tell
        // which period ended up in which slot.
        period.pair2 = std::to_string(static_cast<int>(i)) + "<br>" + std::to_string(-static_cast<int>(i));
        periods.push_back(period);
    }
    return periods;
}

void WeatherDeviceTest::SetUp() {
    DeviceFixture::SetUp();
    // The server is a member and so exists before SetUp runs; its addresses can be written to the
    // registry before a program starts and reads them.
    const std::u16string key = travona::kSkyfetchKey;
    SetRegString(ce::HKEY_CURRENT_USER, key, travona::kSiteRootAValue, Wide(server.Url("/")));
    SetRegString(ce::HKEY_CURRENT_USER, key, travona::kSiteRootBValue, Wide(server.Url("/m/")));
    SetRegString(ce::HKEY_CURRENT_USER, key, travona::kPageHostAValue, Wide(server.Url("")));
    SetRegString(ce::HKEY_CURRENT_USER, key, travona::kImagePrefixAValue, Wide(kImagePrefix));
}

// The wait of 0 ms just asks whether the process has ended; the clock moves between the questions.
// With a limit of 1000 it asks at 0, 500 and 1000, and once more after the last step.
bool WeatherDeviceTest::RunUntilEnded(ce::Process& process, std::uint64_t limitMs) {
    for (std::uint64_t passed = 0; passed <= limitMs; passed += kStepMs) {
        if (device().WaitProcessExit(process, std::chrono::milliseconds(0)))
            return true;
        Advance(kStepMs);
    }
    return device().WaitProcessExit(process, std::chrono::milliseconds(0));
}

std::optional<ce::DWORD> WeatherDeviceTest::RunToEnd(const std::u16string& exe, const std::u16string& args,
                                                     std::uint64_t limitMs) {
    // A program that did not start gives nothing too, the same as one that ran out of time.
    auto process = Start(exe, args);
    if (!process || !RunUntilEnded(*process, limitMs))
        return std::nullopt;
    Idle();
    return device().ExitCodeOf(*process);
}

std::string WeatherDeviceTest::DataFileBytes(const std::u16string& cityKey) {
    return ReadFile(std::u16string(kSuiteFolder) + u"weather\\" + cityKey + u".dat");
}

std::optional<skyfetch::WeatherFile> WeatherDeviceTest::DataFile(const std::u16string& cityKey) {
    const std::string bytes = DataFileBytes(cityKey);
    // No bytes gives nothing instead of an empty WeatherFile, so a test can tell missing data from
    // a file without days.
    if (bytes.empty())
        return std::nullopt;
    return skyfetch::DecodeWeatherFile(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void WeatherDeviceTest::WriteDataFile(const std::u16string& cityKey, const std::string& bytes) {
    WriteFile(std::u16string(kSuiteFolder) + u"weather\\" + cityKey + u".dat", bytes);
}

// Each page takes eleven periods. The pages start at 0, 11 and 22, or at 0, 10 and 20 with
// `overlap`, so `periods` must hold at least 33 or 31 entries; fewer would read past its end.
void WeatherDeviceTest::ServeProviderA(const std::string& cityKey, const std::vector<PeriodA>& periods,
                                       bool overlap) {
    const char* const folders[] = {"/towns/", "/towns5/", "/towns7/"};
    std::size_t first = 0;
    for (const char* folder : folders) {
        const std::vector<PeriodA> page(periods.begin() + static_cast<std::ptrdiff_t>(first),
                                        periods.begin() + static_cast<std::ptrdiff_t>(first + 11));
        server.Serve(folder + cityKey + ".htm", ProviderAPage(page));
        first += overlap ? 10 : 11;
    }
}

std::string WeatherDeviceTest::ServeProviderB(const std::string& folder, const std::string& secondDay) {
    PeriodB now;
    now.icon = "33.png";
    now.words = "Clear";
    now.first = "-5";
    const std::string headings[] = {"Today, Mar 10", secondDay,     "Thu, Mar 12", "Fri, Mar 13",
                                    "Sat, Mar 14",   "Sun, Mar 15", "Mon, Mar 16"};
    const char* const icons[] = {"36.png", "1.png", "12.png", "19.png", "44.png", "9.png", "41.png"};
    std::vector<PeriodB> periods;
    for (int i = 0; i < 7; ++i) {
        PeriodB p;
        p.heading = headings[i];
        p.icon = icons[i];
        p.words = "Words " + std::to_string(i + 1);
        // The first day repeats the current -5, and the later ones run from 41 to 46.
        p.first = i == 0 ? "-5" : std::to_string(40 + i);
        // The third day has no second temperature, which gives the parser an empty value to deal
        // with.
        p.second = i == 2 ? "" : std::to_string(30 - i);
        periods.push_back(p);
    }
    // Five days go on the first page and the last two on the second. The address returned names
    // current.aspx, beside the two pages served here.
    server.Serve(folder + "forecast.aspx",
                 ProviderBFirstPage(now, std::vector<PeriodB>(periods.begin(), periods.begin() + 5)));
    server.Serve(folder + "forecast2.aspx",
                 ProviderBSecondPage(std::vector<PeriodB>(periods.begin() + 5, periods.end())));
    return server.Url(folder + "current.aspx");
}

std::vector<std::u16string> WeatherDeviceTest::Files(const std::u16string& pattern) {
    ce::Device::HostScope scope(device());
    std::vector<std::u16string> names;
    ce::WIN32_FIND_DATA found;
    ce::HANDLE find = ce::FindFirstFile(pattern.c_str(), &found);
    if (find == ce::INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFile has already filled in the first match, so the name is taken before the next
    // one is asked for.
    do
        names.emplace_back(found.cFileName);
    while (ce::FindNextFile(find, &found));
    ce::FindClose(find);
    return names;
}

} // namespace weathertest
