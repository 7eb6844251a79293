/*
 * Follows provider B from page addresses to weather file. ReadPage is given a first and a second
 * page for the same CityJob and fills different periods from each: 0 to 5 from the first, 6 and 7
 * from the second. BuildWeatherFile then turns the periods after Now into one day each, with the
 * same forecast in all four slots. The heading in text4 supplies the date text, and the first day
 * borrows its weekday from the second.
 */
#include "weather/providers/ProviderBParser.h"
#include "tests/weather/WeatherPages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace skyfetch;
using namespace weathertest;

std::u16string Text(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Numbers the periods from 1 so that expected values can be worked out: the second has 2.png,
// Words 2, 12 and -2. The count starts again with each call, so the second period of another page
// has the same values.
std::vector<PeriodB> Periods(std::initializer_list<const char*> headings) {
    std::vector<PeriodB> periods;
    int n = 0;
    for (const char* heading : headings) {
        PeriodB p;
        p.heading = heading;
        p.icon = std::to_string(++n) + ".png";
        p.words = "Words " + std::to_string(n);
        p.first = std::to_string(10 + n);
        p.second = std::to_string(-n);
        periods.push_back(p);
    }
    return periods;
}

TEST(ProviderBAddress, PutsThePageNamesNextToTheAddress) {
    EXPECT_EQ(provider_b::FirstPageAddress(u"http://m.test/en/city/"),
              u"http://m.test/en/city/forecast.aspx");
    // Whatever follows the last slash is replaced, query included. An address without a slash has
    // no folder to put the page in and gives no result.
    EXPECT_EQ(provider_b::FirstPageAddress(u"http://m.test/en/city/current.aspx?id=1"),
              u"http://m.test/en/city/forecast.aspx");
    EXPECT_EQ(provider_b::SecondPageAddress(u"http://m.test/en/city/forecast.aspx"),
              u"http://m.test/en/city/forecast2.aspx");
    EXPECT_FALSE(provider_b::FirstPageAddress(u"no-folder"));
}

TEST(ProviderBPage, AFirstPageFillsSixPeriodsAndASecondPageTwo) {
    PeriodB now;
    now.icon = "33.png";
    now.words = "Clear";
    now.first = "-5";
    CityJob job;
    // Now takes index 0 and the six headings follow it, but index 6 is left for the second page,
    // so Sun is not stored.
    ASSERT_TRUE(provider_b::ReadPage(
        Text(
            ProviderBFirstPage(now, Periods({"Tonight", "Wed, Mar 11", "Thu, Mar 12", "Fri", "Sat", "Sun"}))),
        job));
    EXPECT_EQ(job.periods[0].text4, u"Now");
    EXPECT_EQ(job.periods[0].text1, u"33.png");
    EXPECT_EQ(job.periods[0].text2, u"Clear");
    EXPECT_EQ(job.periods[0].value(Value::Pair2First), -5);
    EXPECT_EQ(job.periods[1].text4, u"Tonight");
    EXPECT_EQ(job.periods[2].text4, u"Wed, Mar 11");
    EXPECT_EQ(job.periods[2].text1, u"2.png");
    EXPECT_EQ(job.periods[2].text2, u"Words 2");
    EXPECT_EQ(job.periods[2].value(Value::Pair2First), 12);
    EXPECT_EQ(job.periods[2].value(Value::Pair2Second), -2);
    EXPECT_EQ(job.periods[5].text4, u"Sat");
    EXPECT_TRUE(job.periods[6].text4.empty());

    ASSERT_TRUE(provider_b::ReadPage(Text(ProviderBSecondPage(Periods({"Mon", "Tue"}))), job));
    EXPECT_EQ(job.periods[6].text4, u"Mon");
    EXPECT_EQ(job.periods[7].text4, u"Tue");
    // The job is the one the first page filled. Tue is the second period of its own page, so it
    // has -2 again.
    EXPECT_EQ(job.periods[7].value(Value::Pair2Second), -2);
    EXPECT_EQ(job.periods[1].text4, u"Tonight"); // untouched by the second page
}

TEST(ProviderBPage, ReadsTheNumberRightBeforeTheDegreeMark) {
    // The number is what stands directly before the mark, with its minus sign if there is one: Hi
    // 23 gives 23 and x-12 gives -12. No digits give 0, and the read still succeeds.
    const std::pair<const char*, std::int32_t> cases[] = {{"-5", -5}, {"", 0}, {"Hi 23", 23}, {"x-12", -12}};
    for (const auto& [text, value] : cases) {
        auto periods = Periods({"A", "B"});
        periods[0].first = text;
        CityJob job;
        ASSERT_TRUE(provider_b::ReadPage(Text(ProviderBSecondPage(periods)), job)) << text;
        EXPECT_EQ(job.periods[6].value(Value::Pair2First), value) << text;
    }
    // A degree mark at the very start of a page has nothing before it.
    CityJob job;
    EXPECT_FALSE(provider_b::ReadPage(u"&#176", job));
}

TEST(ProviderBPage, AMissingMarkerFailsTheRead) {
    const std::string page = ProviderBSecondPage(Periods({"Mon", "Tue"}));
    for (const std::string marker : {"<h4>", "</h4>", "/m/images/icons/", "alt='", "&#176"}) {
        std::string broken = page;
        // Take the marker out of the second period only.
        const std::size_t at = broken.rfind(marker);
        broken.erase(at, marker.size());
        CityJob job;
        EXPECT_FALSE(provider_b::ReadPage(Text(broken), job)) << marker;
    }
}

TEST(ProviderBFile, OneDayPerPeriodWithFourEqualSlots) {
    PeriodB now;
    CityJob job;
    ASSERT_TRUE(provider_b::ReadPage(
        Text(
            ProviderBFirstPage(now, Periods({"Tonight", "Wed, Mar 11", "Thu, Mar 12", "Fri", "Sat", "Sun"}))),
        job));
    ASSERT_TRUE(
        provider_b::ReadPage(Text(ProviderBSecondPage(Periods({"Mon, Mar 16", "Tue, Mar 17"}))), job));
    // The test sets the count itself before it builds the file from the job.
    job.periodCount = provider_b::kPeriodCount;
    ce::SYSTEMTIME t;
    t.wYear = 2009;
    const WeatherFile file = provider_b::BuildWeatherFile(job, t);
    // Eight periods were read, and Now gets no day, which leaves seven. Tonight at index 1
    // therefore becomes day 0.
    EXPECT_EQ(file.header.dayCount, 7);
    EXPECT_EQ(file.header.firstPartIndex, 1);
    ASSERT_EQ(file.days.size(), 7u);
    EXPECT_EQ(FieldText(file.days[0].dateText), u"TueTonight"); // no comma: the whole heading follows
    EXPECT_EQ(FieldText(file.days[1].dateText), u"Wed, Mar 11");
    for (const DayRecord& day : file.days) {
        const PartSlot& morning = day.slot(Slot::Morning);
        EXPECT_EQ(morning.present, 1);
        EXPECT_EQ(morning.windLow, 0);
        EXPECT_EQ(morning.windHigh, 0);
        // A byte comparison with the Morning slot, so texts, codes and values must agree in all
        // four.
        for (const PartSlot& slot : day.slots)
            EXPECT_EQ(std::memcmp(&slot, &morning, sizeof slot), 0);
    }
    // Day 1 comes from period 2, whose icon 2.png gives the code 2.
    const PartSlot& wed = file.days[1].slot(Slot::Night);
    EXPECT_EQ(wed.conditionCode, 2);
    EXPECT_EQ(FieldText(wed.conditionText), u"Words 2");
    EXPECT_EQ(FieldText(wed.windText), u"Wed, Mar "); // the heading, cut to nine units
    EXPECT_EQ(wed.value(Value::Pair2First), 12);
    EXPECT_EQ(wed.value(Value::Pair2Second), -2);
}

TEST(ProviderBFile, TheFirstDayTakesTheWeekdayBeforeTheSecond) {
    // The second heading's weekday is stepped back by one, and Sun wraps to Sat. Today is no
    // weekday, so nothing is put before the comma. Thu shows that the second heading needs no
    // comma.
    const std::pair<const char*, std::u16string_view> cases[] = {{"Wed, Mar 11", u"Tue, Mar 10"},
                                                                 {"Mon, Mar 11", u"Sun, Mar 10"},
                                                                 {"Sun, Mar 11", u"Sat, Mar 10"},
                                                                 {"Today, Mar 11", u", Mar 10"},
                                                                 {"Thu", u"Wed, Mar 10"}};
    for (const auto& [second, first] : cases) {
        CityJob job;
        // Noon is replaced by the weekday found, while the part from the comma on is kept.
        job.periods[1].text4 = u"Noon, Mar 10";
        job.periods[2].text4 = Text(second);
        job.periodCount = provider_b::kPeriodCount;
        EXPECT_EQ(FieldText(provider_b::BuildWeatherFile(job, {}).days[0].dateText), first) << second;
    }
}

} // namespace
