/*
 * Turns the text of two mobile pages into eight periods, and those into a file of seven days.
 * ReadPage picks the index range and hands ReadPeriod one running position, so each marker search
 * starts from where the last one ended. The order of the searches therefore has to match the order
 * of the markers in the page. BuildWeatherFile needs both pages read first, since it uses all
 * eight periods without looking at periodCount.
 */
#include "weather/providers/ProviderBParser.h"

#include "weather/ConditionVocabulary.h"
#include "weather/Text.h"

#include <algorithm>
#include <array>

namespace skyfetch::provider_b {

namespace {

constexpr std::u16string_view kFirstPage = u"forecast.aspx";
constexpr std::u16string_view kSecondPage = u"forecast2.aspx";
constexpr char16_t kFolderSeparator = u'/';

constexpr std::u16string_view kFirstPageMark = u">Now";
constexpr std::u16string_view kNowHeading = u"Now";
constexpr std::u16string_view kHeadingOpen = u"<h4>";
constexpr std::u16string_view kHeadingClose = u"</h4>";
constexpr std::u16string_view kIconFolder = u"/m/images/icons/";
constexpr std::u16string_view kIconEnd = u"'";
constexpr std::u16string_view kNowIconEnd = u"\"";
constexpr std::u16string_view kWordsOpen = u"alt='";
constexpr std::u16string_view kWordsClose = u"'";
constexpr std::u16string_view kDegree = u"&#176";

constexpr std::size_t kFirstPagePeriods = 6;
constexpr std::size_t kHeadingUnits = 20;

constexpr std::array<std::u16string_view, 7> kWeekdays{u"Mon", u"Tue", u"Wed", u"Thu",
                                                       u"Fri", u"Sat", u"Sun"};

// The number written just before a degree mark: the run of digits and minus signs before it.
std::int32_t NumberBefore(std::u16string_view page, std::size_t degreeAt) {
    // Walks back from the mark: for "high -12&#176" it stops at the space and reads "-12". Testing
    // start > 0 first keeps the index inside the page.
    std::size_t start = degreeAt;
    while (start > 0 && (page[start - 1] == u'-' || (page[start - 1] >= u'0' && page[start - 1] <= u'9')))
        --start;
    return ReadInteger(page.substr(start, degreeAt - start));
}

bool ReadPeriod(std::u16string_view page, std::size_t index, std::size_t& position, ForecastPeriod& period) {
    const bool now = index == 0;
    // Period 0 is not searched for a heading; its title is fixed and position stays where it was.
    if (now) {
        period.text4 = kNowHeading;
    } else {
        const Found heading = Between(page, position, kHeadingOpen, kHeadingClose);
        if (!heading)
            return false;
        period.text4 = CutToField(heading.text, kHeadingUnits);
        position = heading.closeAt;
    }
    const Found icon = Between(page, position, kIconFolder, now ? kNowIconEnd : kIconEnd);
    if (!icon)
        return false;
    period.text1 = CutToField(icon.text, ForecastPeriod::kText1Units);
    position = icon.closeAt;

    const Found words = Between(page, position, kWordsOpen, kWordsClose);
    if (!words)
        return false;
    period.text2 = CutToField(words.text, ForecastPeriod::kText2Units);
    position = words.closeAt;

    const std::size_t first = page.find(kDegree, position);
    if (first == std::u16string_view::npos)
        return false;
    period.value(Value::Pair2First) = NumberBefore(page, first);
    position = first;
    if (!now) {
        // Starts past the first mark, because a search from `first` itself would find the same
        // mark again.
        const std::size_t second = page.find(kDegree, first + kDegree.size());
        if (second == std::u16string_view::npos)
            return false;
        period.value(Value::Pair2Second) = NumberBefore(page, second);
        position = second;
    }
    return true;
}

std::u16string_view UpToComma(std::u16string_view text) {
    return text.substr(0, text.find(u','));
}

std::u16string_view FromComma(std::u16string_view text) {
    const std::size_t comma = text.find(u',');
    return comma == std::u16string_view::npos ? text : text.substr(comma);
}

// Wraps at the start of the week, so "Mon" gives "Sun". The match is exact; other text gives an
// empty view.
std::u16string_view WeekdayBefore(std::u16string_view weekday) {
    const auto it = std::find(kWeekdays.begin(), kWeekdays.end(), weekday);
    if (it == kWeekdays.end())
        return {};
    return it == kWeekdays.begin() ? kWeekdays.back() : *(it - 1);
}

} // namespace

std::optional<std::u16string> FirstPageAddress(std::u16string_view pageAddress) {
    const std::size_t slash = pageAddress.rfind(kFolderSeparator);
    if (slash == std::u16string_view::npos)
        return std::nullopt;
    return std::u16string(pageAddress.substr(0, slash + 1)) + std::u16string(kFirstPage);
}

// Expects an address that holds a slash, as FirstPageAddress returns. Without one, npos + 1 wraps
// to 0 and only the bare page name comes back.
std::u16string SecondPageAddress(std::u16string_view firstPageAddress) {
    const std::size_t slash = firstPageAddress.rfind(kFolderSeparator);
    return std::u16string(firstPageAddress.substr(0, slash + 1)) + std::u16string(kSecondPage);
}

bool ReadPage(std::u16string_view page, CityJob& job) {
    const bool firstPage = page.find(kFirstPageMark) != std::u16string_view::npos;
    // These are indexes into job.periods, so the second page fills 6 and 7 and never takes the
    // index 0 path in ReadPeriod.
    const std::size_t begin = firstPage ? 0 : kFirstPagePeriods;
    const std::size_t end = firstPage ? kFirstPagePeriods : kPeriodCount;
    std::size_t position = 0;
    for (std::size_t i = begin; i < end; ++i)
        if (!ReadPeriod(page, i, position, job.periods[i]))
            return false;
    return true;
}

WeatherFile BuildWeatherFile(const CityJob& job, const ce::SYSTEMTIME& now) {
    std::array<DayRecord, kPeriodCount> records{};
    for (std::size_t i = 0; i < kPeriodCount; ++i) {
        const ForecastPeriod& period = job.periods[i];
        PartSlot slot;
        slot.present = 1;
        slot.conditionCode = ProviderBConditionCode(period.text1);
        SetFieldText(slot.conditionText, period.text2);
        std::copy(period.values.begin(), period.values.end(), slot.values);
        SetFieldText(slot.windText, period.text4);
        // A period is not split into parts of a day, so every slot of its record gets the same
        // copy.
        std::fill(std::begin(records[i].slots), std::end(records[i].slots), slot);
        SetFieldText(records[i].dateText, period.text4);
    }
    // The site titles the first forecast day by its own words; it gets the weekday before the next day's.
    const std::u16string_view weekday = WeekdayBefore(UpToComma(FieldText(records[2].dateText)));
    // With "Tomorrow, 5 May" in record 1 and "Wed, 6 May" in record 2, this gives "Tue, 5 May".
    // The string owns its text, so the field it was built from can then be overwritten. The slots'
    // windText keeps the site's heading.
    const std::u16string dayOne =
        std::u16string(weekday) + std::u16string(FromComma(FieldText(records[1].dateText)));
    SetFieldText(records[1].dateText, dayOne);

    WeatherFile file;
    file.header.writeTime = now;
    file.header.firstPartIndex = static_cast<std::int32_t>(FirstPart::Morning);
    // Starts at record 1, which leaves 7 days. The records are copied here, so the new date text
    // has to be set before this.
    file.days.assign(records.begin() + 1, records.end());
    file.header.dayCount = static_cast<std::int32_t>(file.days.size());
    return file;
}

} // namespace skyfetch::provider_b
