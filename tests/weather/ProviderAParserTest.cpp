/*
 * Follows provider A's forecast from page text to weather file. ReadPage builds a page, widens it,
 * extracts the table and reads it into eleven periods; AppendPage joins the periods of several
 * pages in a CityJob; BuildWeatherFile groups them into days with four slots; KeepEarlierParts
 * fills gaps from the previous file. The later steps are tested on jobs made by hand, so they
 * don't depend on the page reader. A period's header, such as Day Dec 1 Mon, links the steps: it
 * marks repeats and decides the day and the slot.
 */
#include "weather/providers/ProviderAParser.h"
#include "tests/weather/WeatherPages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace skyfetch;
using namespace weathertest;

// Picture fields are expected without this prefix, as in moonc.gif.
constexpr std::u16string_view kPrefix = u"http://img.test/images/";

// The period headers carry no year, so the year in the expected dates comes from here.
ce::SYSTEMTIME Now(int year = 2008, int month = 12, int day = 30) {
    ce::SYSTEMTIME t;
    t.wYear = static_cast<ce::WORD>(year);
    t.wMonth = static_cast<ce::WORD>(month);
    t.wDay = static_cast<ce::WORD>(day);
    t.wHour = 9;
    return t;
}

provider_a::PagePeriods ReadPage(const std::vector<PeriodA>& periods) {
    return provider_a::ReadTable(provider_a::ExtractTable(Widened(ProviderAPage(periods))), kPrefix);
}

// A page has eleven periods. Making them equal lets a test look at whichever index it likes.
std::vector<PeriodA> ElevenOf(const PeriodA& period) {
    return std::vector<PeriodA>(11, period);
}

TEST(ProviderATable, ReadsEveryRowOfAPeriod) {
    PeriodA period{HeaderCell("Вечер", "дек 31 Ср")};
    period.sky = "moonc.gif";
    period.precipitation = "nrain.gif";
    period.pair1 = "745<br>748";
    period.pair2 = "12<br>-3";
    period.pair3 = "80<br>75";
    period.wind = "В<br>2-4";
    const auto periods = ReadPage(ElevenOf(period));
    // The last period is checked, so a reader that stopped short of the eleventh column would
    // fail.
    const ForecastPeriod& p = periods[10];
    EXPECT_EQ(p.text1, u"Evening Dec 31 Wed");
    EXPECT_EQ(p.text2, u"moonc.gif");
    EXPECT_EQ(p.text3, u"nrain.gif");
    // Paired cells split at the line break: 745<br>748 gives 745 and 748. The wind cell splits
    // twice, at the break and at the dash, so its 2-4 becomes low 2 and high 4.
    EXPECT_EQ(p.value(Value::Pair1First), 745);
    EXPECT_EQ(p.value(Value::Pair1Second), 748);
    EXPECT_EQ(p.value(Value::Pair2First), 12);
    EXPECT_EQ(p.value(Value::Pair2Second), -3);
    EXPECT_EQ(p.value(Value::Pair3First), 80);
    EXPECT_EQ(p.value(Value::Pair3Second), 75);
    EXPECT_EQ(p.text4, u"E");
    EXPECT_EQ(p.windLow, 2);
    EXPECT_EQ(p.windHigh, 4);
}

TEST(ProviderATable, TranslatesHeaderWordsAndWindLetters) {
    struct Case {
        const char* cell;
        std::u16string_view header;
    };
    // Between them the rows use the four parts of the day, the twelve months and the seven
    // weekdays, so a word missing from the translation shows up by name.
    const Case cases[] = {
        {"Ночь<br>янв 1 Чт", u"Night Jan 1 Thu"},   {"Утро<br>фев 2 Пт", u"Morning Feb 2 Fri"},
        {"День<br>мар 3 Сб", u"Day Mar 3 Sat"},     {"Вечер<br>апр 4 Вс", u"Evening Apr 4 Sun"},
        {"Ночь<br>май 5 Пн", u"Night May 5 Mon"},   {"Ночь<br>июн 6 Вт", u"Night Jun 6 Tue"},
        {"Ночь<br>июл 7 Ср", u"Night Jul 7 Wed"},   {"Ночь<br>авг 8 Ср", u"Night Aug 8 Wed"},
        {"Ночь<br>сен 9 Ср", u"Night Sep 9 Wed"},   {"Ночь<br>окт 10 Ср", u"Night Oct 10 Wed"},
        {"Ночь<br>ноя 11 Ср", u"Night Nov 11 Wed"}, {"Ночь<br>дек 12 Ср", u"Night Dec 12 Wed"},
    };
    for (const Case& c : cases) {
        PeriodA period{c.cell};
        EXPECT_EQ(ReadPage(ElevenOf(period))[0].text1, c.header) << c.cell;
    }
    // Letters are checked alone and in pairs, as a two-letter direction must keep both halves in
    // order: СВ is NE.
    const std::pair<const char*, std::u16string_view> winds[] = {{"В<br>1-2", u"E"},   {"Ю<br>1-2", u"S"},
                                                                 {"С<br>1-2", u"N"},   {"З<br>1-2", u"W"},
                                                                 {"СВ<br>1-2", u"NE"}, {"ЮЗ<br>1-2", u"SW"}};
    for (const auto& [cell, letters] : winds) {
        PeriodA period{HeaderCell("День", "дек 1 Пн")};
        period.wind = cell;
        EXPECT_EQ(ReadPage(ElevenOf(period))[0].text4, letters) << cell;
    }
}

TEST(ProviderATable, OddCellsReadAsZeroNotAsGarbage) {
    PeriodA period{HeaderCell("День", "дек 1 Пн")};
    period.wind = "С<br>3"; // no range
    period.pair2 = "7";     // no line break
    period.sky = "../sun.gif";
    const ForecastPeriod p = ReadPage(ElevenOf(period))[0];
    // A single wind number counts as the high end, with 0 for the low. A paired cell without a
    // break gives 0 twice, so the 7 isn't kept as a first value.
    EXPECT_EQ(p.windLow, 0);
    EXPECT_EQ(p.windHigh, 3);
    EXPECT_EQ(p.value(Value::Pair2First), 0);
    EXPECT_EQ(p.value(Value::Pair2Second), 0);
    EXPECT_EQ(p.text2, u"../sun.gif");

    // A page without the table, and one whose table ends early, leave the rest empty.
    EXPECT_TRUE(provider_a::ExtractTable(u"<html>no forecast</html>").empty());
    // The first cell of a row is its label and is passed over, and the line break in the header
    // becomes a space. The later columns and rows are absent and stay empty.
    const auto partial =
        provider_a::ReadTable(u"<tr><td x>label</td><td x>Day<br>Dec 1 Mon</td></tr>", kPrefix);
    EXPECT_EQ(partial[0].text1, u"Day Dec 1 Mon");
    EXPECT_TRUE(partial[1].text1.empty());
    EXPECT_TRUE(partial[0].text2.empty());
}

// Makes a page whose headers are numbered in sequence from first, so Headers(10) runs from H10 to
// H20. Two pages share a header exactly where their numbers overlap.
provider_a::PagePeriods Headers(int first) {
    provider_a::PagePeriods page{};
    for (std::size_t i = 0; i < page.size(); ++i) {
        const std::string text = "Day H" + std::to_string(first + static_cast<int>(i));
        page[i].text1.assign(text.begin(), text.end());
    }
    return page;
}

TEST(ProviderAMerge, DropsTheRepeatedFirstPeriodOnly) {
    struct Case {
        const char* name;
        int secondPageFirst; // header number of page 2's first period
        std::size_t expected;
    };
    // Page 1 holds H0..H10. When H10 opens page 2 the repeat goes; when H10 is page 2's fourth
    // header, page 2's first period still goes (and only it).
    const Case cases[] = {{"repeat first", 10, 21}, {"no repeat", 11, 22}, {"repeat fourth", 7, 21}};
    for (const Case& c : cases) {
        CityJob job;
        provider_a::AppendPage(job, Headers(0));
        ASSERT_EQ(job.periodCount, 11u);
        provider_a::AppendPage(job, Headers(c.secondPageFirst));
        // Eleven and eleven make 22, less one when H10 appears anywhere on the second page.
        EXPECT_EQ(job.periodCount, c.expected) << c.name;
        // Index 11 is the first period kept from the second page. For a page starting at H10 that
        // is H11. For one starting at H7 it is H8, so the repeats H8 to H10 stay in the job.
        EXPECT_EQ(job.periods[11].text1, Headers(c.secondPageFirst)[c.expected == 22 ? 0 : 1].text1)
            << c.name;
    }
    // Starts of 0, 11 and 22 don't overlap, so nothing is dropped and a job must have room for all
    // 33.
    CityJob full;
    for (int page = 0; page < 3; ++page)
        provider_a::AppendPage(full, Headers(page * 11));
    EXPECT_EQ(full.periodCount, 33u);
}

// Fills in just the headers and the count; pictures, values and wind keep their defaults unless a
// test sets them.
CityJob JobOf(std::initializer_list<std::u16string_view> headers) {
    CityJob job;
    for (const auto header : headers)
        job.periods[job.periodCount++].text1 = header;
    return job;
}

TEST(ProviderAFile, FirstPartIndexFollowsTheFirstPeriod) {
    // The index doesn't follow the clock: Evening is 2 and Day is 3.
    const std::pair<std::u16string_view, std::int32_t> cases[] = {
        {u"Night Dec 1 Mon", 0}, {u"Morning Dec 1 Mon", 1}, {u"Evening Dec 1 Mon", 2}, {u"Day Dec 1 Mon", 3}};
    for (const auto& [header, index] : cases)
        EXPECT_EQ(provider_a::BuildWeatherFile(JobOf({header}), Now()).header.firstPartIndex, index)
            << std::string(header.begin(), header.end());
}

TEST(ProviderAFile, GroupsPeriodsIntoDaysAndSlots) {
    CityJob job = JobOf({u"Night Dec 1 Mon", u"Morning Dec 1 Mon", u"Day Dec 1 Mon", u"Evening Dec 1 Mon",
                         u"Night Dec 2 Tue"});
    // Index 2 is the Day period, so these values must turn up in the Day slot of the first day.
    job.periods[2].text2 = u"sunc.gif";
    job.periods[2].text3 = u"rain.gif";
    job.periods[2].text4 = u"NW";
    job.periods[2].value(Value::Pair2First) = 12;
    job.periods[2].value(Value::Pair2Second) = -3;
    job.periods[2].windLow = 2;
    job.periods[2].windHigh = 5;
    const WeatherFile file = provider_a::BuildWeatherFile(job, Now());
    // The first four headers share Dec 1 and fill one day. The change to Dec 2 starts a second,
    // whose Night slot alone is filled.
    ASSERT_EQ(file.days.size(), 2u);
    EXPECT_EQ(file.header.dayCount, 2);
    // The header's date words are turned round and the year added: Dec 1 Mon becomes Mon, 1 Dec,
    // 2008.
    EXPECT_EQ(FieldText(file.days[0].dateText), u"Mon, 1 Dec, 2008");
    for (const PartSlot& slot : file.days[0].slots)
        EXPECT_EQ(slot.present, 1);
    const PartSlot& day = file.days[0].slot(Slot::Day);
    // Worded from the two pictures, sunc.gif and rain.gif, which also give the code 13.
    EXPECT_EQ(FieldText(day.conditionText), u"Partly Cloudy And Rain");
    EXPECT_EQ(day.conditionCode, 13);
    EXPECT_EQ(day.value(Value::Pair2First), 12);
    EXPECT_EQ(day.value(Value::Pair2Second), -3);
    EXPECT_EQ(FieldText(day.windText), u"NW");
    EXPECT_EQ(day.windLow, 2);
    EXPECT_EQ(day.windHigh, 5);
    EXPECT_EQ(FieldText(file.days[1].dateText), u"Tue, 2 Dec, 2008");
    EXPECT_EQ(file.days[1].slot(Slot::Night).present, 1);
    EXPECT_EQ(file.days[1].slot(Slot::Morning).present, 0);
}

TEST(ProviderAFile, AnEveningAloneLeavesTheOtherSlotsZero) {
    const WeatherFile file = provider_a::BuildWeatherFile(JobOf({u"Evening Dec 1 Mon"}), Now());
    ASSERT_EQ(file.days.size(), 1u);
    // Compared byte by byte, so a slot without a forecast must be zero throughout, not merely
    // marked as not present.
    const PartSlot empty{};
    for (Slot s : {Slot::Night, Slot::Morning, Slot::Day})
        EXPECT_EQ(std::memcmp(&file.days[0].slot(s), &empty, sizeof empty), 0);
    EXPECT_EQ(file.days[0].slot(Slot::Evening).present, 1);
}

TEST(ProviderAFile, TheYearChangesAfterTheLastDayOfDecember) {
    const WeatherFile file =
        provider_a::BuildWeatherFile(JobOf({u"Day Dec 30 Tue", u"Night Dec 31 Wed", u"Evening Dec 31 Wed",
                                            u"Night Jan 1 Thu", u"Day Jan 1 Thu", u"Night Jan 2 Fri"}),
                                     Now(2008));
    // Six periods make four days, as the two for Dec 31 and the two for Jan 1 each share one. The
    // year goes up once, on the step from Dec 31 to Jan 1, and Jan 2 stays in 2009.
    ASSERT_EQ(file.days.size(), 4u);
    EXPECT_EQ(FieldText(file.days[0].dateText), u"Tue, 30 Dec, 2008");
    EXPECT_EQ(FieldText(file.days[1].dateText), u"Wed, 31 Dec, 2008");
    EXPECT_EQ(FieldText(file.days[2].dateText), u"Thu, 1 Jan, 2009");
    EXPECT_EQ(file.days[2].slot(Slot::Night).present, 1);
    EXPECT_EQ(file.days[2].slot(Slot::Day).present, 1);
    EXPECT_EQ(FieldText(file.days[3].dateText), u"Fri, 2 Jan, 2009");
}

TEST(ProviderAFile, RearrangesFourDateWords) {
    const WeatherFile file = provider_a::BuildWeatherFile(JobOf({u"Day W1 W2 W3 W4"}), Now(2008));
    // With four words the last leads, the third follows the comma, and the first two keep their
    // order after it.
    EXPECT_EQ(FieldText(file.days[0].dateText), u"W4, W3 W1 W2, 2008");
}

TEST(ProviderAFile, KeepsEarlierPartsOfTodayFromThePreviousFile) {
    WeatherFile previous =
        provider_a::BuildWeatherFile(JobOf({u"Night Dec 1 Mon", u"Morning Dec 1 Mon"}), Now());
    // 77 and 66 are marks that tell a slot copied from the previous file from one of the new
    // forecast, whose wind is 0.
    previous.days[0].slot(Slot::Night).windLow = 77;
    previous.days[0].slot(Slot::Morning).windLow = 66;
    WeatherFile fresh = provider_a::BuildWeatherFile(
        JobOf({u"Morning Dec 1 Mon", u"Day Dec 1 Mon", u"Evening Dec 1 Mon", u"Night Dec 2 Tue"}), Now());
    provider_a::KeepEarlierParts(fresh, previous);
    // Night is filled in from the previous file, but the index still names the Morning with which
    // the new forecast began.
    EXPECT_EQ(fresh.header.firstPartIndex, 1);
    EXPECT_EQ(fresh.days[0].slot(Slot::Night).windLow, 77);
    EXPECT_EQ(fresh.days[0].slot(Slot::Morning).windLow, 0); // the new forecast wins
    EXPECT_EQ(fresh.days[0].slot(Slot::Day).present, 1);

    // The previous file's day is Dec 1 and this one's is Dec 2, so its Night must not be carried
    // over.
    WeatherFile otherDay = provider_a::BuildWeatherFile(JobOf({u"Morning Dec 2 Tue"}), Now());
    provider_a::KeepEarlierParts(otherDay, previous);
    EXPECT_EQ(otherDay.days[0].slot(Slot::Night).present, 0);
}

} // namespace
