/*
 * Runs Skyfetch.exe on a simulated device against a local web server and checks what a run leaves
 * behind: the message sent to the Today item, the city's data file, the requests the server
 * counted and the state of the network. A test first serves pages or sets the network, then starts
 * a run with a '#'-separated command line, and reads the results only once the process has ended.
 * Messages and request counts pile up over a test, so loops clear the log or compare against a
 * count taken beforehand. Fixtures derived from SkyfetchRun change the start date or add a
 * competing Today item, while a separate one boots no shell at all.
 */
#include "device/stock/StandInLog.h"
#include "platform/registry/RegistryApi.h"
#include "shared/TodayItem.h"
#include "device/stock/WeatherRefresh.h"
#include "shared/WeatherContract.h"
#include "tests/weather/WeatherDeviceTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>

namespace {

using namespace weathertest;
using skyfetch::FieldText;
using skyfetch::Slot;
using skyfetch::Value;

// Keeps the lines that begin with "lumidesk ", in their order; rfind with position 0 can match
// only at the start, so a line that mentions the word later on is dropped. Tests compare the whole
// vector, so an extra or missing reply fails them too.
std::vector<std::string> TodayMessages(const std::vector<std::string>& lines) {
    std::vector<std::string> today;
    for (const auto& line : lines)
        if (line.rfind("lumidesk ", 0) == 0)
            today.push_back(line);
    return today;
}

// Copies the bytes instead of casting the pointer, so the offset needs no alignment. Nothing
// checks the range: a caller must first assert that the file is long enough.
std::int32_t Int32At(const std::string& bytes, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Reads at most `units` UTF-16 units and stops at the first zero, so both a padded field and one
// filled to its last unit come back whole. Offsets are in bytes, hence the step of 2 per unit.
std::u16string TextAt(const std::string& bytes, std::size_t offset, std::size_t units) {
    std::u16string text;
    for (std::size_t i = 0; i < units; ++i) {
        char16_t c = 0;
        std::memcpy(&c, bytes.data() + offset + 2 * i, sizeof c);
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

// The three sizes fit together: a record is 100 bytes of date text (50 UTF-16 units) followed by
// four slots, 100 + 4 * 160 = 740. Record n begins at 24 + n * 740.
constexpr std::size_t kHeaderBytes = 24;
constexpr std::size_t kRecordBytes = 740;
constexpr std::size_t kSlotBytes = 160;

// The expected replies read "lumidesk 1424 <mode> <result>". For a single city the result is 500
// plus the slot on success and 300 plus the slot on failure, so mode 2 and slot 4 give "2 504" or
// "2 304".
class SkyfetchRun : public WeatherDeviceTest {
protected:
    std::vector<std::string> Today() { return TodayMessages(Messages()); }
    // Needed between runs in one test, since Today() returns everything logged so far and the
    // replies are compared as a complete list.
    void ClearMessages() { device().service<travona::StandInLog>().Clear(); }
    // Builds a provider B command line: Single(page, "W1", 2, 4) gives "1#<page>#W1#2#4". The
    // leading 1 selects the provider; provider A lines in these tests start with 0.
    std::u16string Single(const std::string& page, const std::string& key, int mode, int slot) {
        return Wide("1#" + page + "#" + key + "#" + std::to_string(mode) + "#" + std::to_string(slot));
    }
};

// Checks raw offsets rather than the parsed structure, so a change of field order or padding shows
// up here even if the writer and the reader change together.
TEST_F(SkyfetchRun, ProviderBCityIsWrittenToTheByteAndAnswered) {
    const std::string page = ServeProviderB("/en/w1/");
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Single(page, "W1", 2, 4)), 0u);
    EXPECT_EQ(Today(), std::vector<std::string>{"lumidesk 1424 2 504"});
    EXPECT_EQ(server.Requests("/en/w1/forecast.aspx"), 1);
    EXPECT_EQ(server.Requests("/en/w1/forecast2.aspx"), 1);

    const std::string bytes = DataFileBytes(u"W1");
    // Seven records make 24 + 7 * 740 = 5204 bytes. This has to be an ASSERT, because the reads
    // below index into the string without a range check.
    ASSERT_EQ(bytes.size(), kHeaderBytes + 7 * kRecordBytes);
    const ce::SYSTEMTIME start = travona::testing::DefaultStartTime();
    // The header opens with a SYSTEMTIME of 16-bit fields, read here two at a time in
    // little-endian order: the year is the low half of the first word and the month its high half.
    // In the second word the weekday is the low half and the day the high half.
    EXPECT_EQ(Int32At(bytes, 0) & 0xFFFF, start.wYear);
    EXPECT_EQ(Int32At(bytes, 0) >> 16, start.wMonth);
    EXPECT_EQ(Int32At(bytes, 4) >> 16, start.wDay);
    EXPECT_EQ(Int32At(bytes, 16), 7); // day count
    EXPECT_EQ(Int32At(bytes, 20), 1); // first part index: always Morning
    // DayRecord 1 of the pages is the first of the file; the "Now" period is left out.
    EXPECT_EQ(TextAt(bytes, kHeaderBytes, 50), u"Tue, Mar 10");
    for (std::size_t day = 0; day < 7; ++day) {
        const std::size_t record = kHeaderBytes + day * kRecordBytes;
        // This provider gives one forecast a day, and the file repeats it in all four slots. Slots
        // 1 to 3 must therefore equal slot 0 byte for byte, including whatever follows the end of
        // a text.
        for (std::size_t slot = 1; slot < 4; ++slot)
            EXPECT_EQ(
                bytes.compare(record + 100 + slot * kSlotBytes, kSlotBytes, bytes, record + 100, kSlotBytes),
                0)
                << "day " << day << " slot " << slot;
        EXPECT_EQ(Int32At(bytes, record + 100), 1);
        EXPECT_EQ(Int32At(bytes, record + 100 + 152), 0); // no wind from this provider
        EXPECT_EQ(Int32At(bytes, record + 100 + 156), 0);
    }
    // Slot 0 of the first day, at 24 + 100 = 124. The offsets added below are relative to the
    // slot.
    const std::size_t first = kHeaderBytes + 100;
    EXPECT_EQ(Int32At(bytes, first + 4), 18); // 36.png
    EXPECT_EQ(TextAt(bytes, first + 8, 50), u"Words 1");
    // The two temperatures are stored in the opposite order to the page: the second one at offset
    // 116, the first at 120.
    EXPECT_EQ(Int32At(bytes, first + 116), 30); // second temperature
    EXPECT_EQ(Int32At(bytes, first + 120), -5); // first temperature, written "-5"
    // The field has room for ten units, 132 + 2 * 10 = 152, which is where the wind values start.
    // A longer label is cut to nine characters so that the terminating zero still fits.
    EXPECT_EQ(TextAt(bytes, first + 132, 10), u"Today, Ma");
    // Slot 0 of the third day, at 24 + 2 * 740 + 100 = 1604; taking 100 away again leads back to
    // that record's date text.
    const std::size_t third = kHeaderBytes + 2 * kRecordBytes + 100;
    EXPECT_EQ(TextAt(bytes, third - 100, 50), u"Thu, Mar 12");
    EXPECT_EQ(Int32At(bytes, third + 116), 0); // an empty temperature reads 0
    EXPECT_EQ(Int32At(bytes, third + 4), 6);   // 12.png
    // Nothing of the download is left beside the program.
    EXPECT_TRUE(Files(std::u16string(kSuiteFolder) + u"temp*").empty());
    EXPECT_TRUE(Files(std::u16string(kSuiteFolder) + u"weather\\*.new").empty());
}

// The first day's label is worked out from the second day's. With "Mon, Mar 11" the answer is
// "Sun, Mar 10", so the weekday follows the page and not the calendar, which would give the same
// weekday in both cases.
TEST_F(SkyfetchRun, ProviderBFirstDayTakesTheWeekdayBeforeTheSecond) {
    const std::pair<const char*, std::u16string_view> cases[] = {{"Wed, Mar 11", u"Tue, Mar 10"},
                                                                 {"Mon, Mar 11", u"Sun, Mar 10"}};
    int n = 0;
    for (const auto& [second, first] : cases) {
        // A new key for each case gives each run its own pages and its own file, so the second
        // case cannot pass on what the first one wrote.
        const std::string key = "K" + std::to_string(++n);
        const std::string page = ServeProviderB("/" + key + "/", second);
        ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Single(page, key, 2, 4)), 0u);
        const auto file = DataFile(Wide(key));
        ASSERT_TRUE(file);
        EXPECT_EQ(FieldText(file->days[0].dateText), first);
        EXPECT_EQ(FieldText(file->days[1].dateText), Wide(second));
    }
}

// Two ways to fail: the server cannot be reached at all, or the first page arrives and the second
// does not. Both answer 304 and leave the old file untouched, so a provider B file is written only
// when both pages are there.
TEST_F(SkyfetchRun, AFailedDownloadLeavesThePreviousFileAndRetriesTenTimes) {
    WriteDataFile(u"W1", "the previous file");
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Single(LocalServer::RefusedUrl("/en/w1/current.aspx"), "W1", 2, 4)),
              0u);
    EXPECT_EQ(Today(), std::vector<std::string>{"lumidesk 1424 2 304"});
    EXPECT_EQ(DataFileBytes(u"W1"), "the previous file");

    ClearMessages();
    server.Serve("/en/w1/forecast.aspx", ProviderBFirstPage({}, std::vector<PeriodB>(5))); // no second page
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Single(server.Url("/en/w1/"), "W1", 2, 4)), 0u);
    EXPECT_EQ(Today(), std::vector<std::string>{"lumidesk 1424 2 304"});
    EXPECT_EQ(server.Requests("/en/w1/forecast.aspx"), 1);
    // The retries are spent on the page that fails: the first page is not fetched again while the
    // second is tried ten times.
    EXPECT_EQ(server.Requests("/en/w1/forecast2.aspx"), 10);
    EXPECT_EQ(DataFileBytes(u"W1"), "the previous file");
}

// Pins how the command line is read. "All" matches in any case and with blanks around it. A
// provider line without the '#' after its key is refused with -2 300, while the same line with it
// updates the city, silently because no mode is given. A bare word is taken as a provider A city
// key.
TEST_F(SkyfetchRun, CommandLinesAndTheirReplies) {
    const std::string page = ServeProviderB("/en/w1/");
    ServeProviderA("4368",
                   PeriodsFrom(0,
                               {"дек 30 Вт", "дек 31 Ср", "янв 1 Чт", "янв 2 Пт", "янв 3 Сб", "янв 4 Вс",
                                "янв 5 Пн", "янв 6 Вт", "янв 7 Ср"},
                               33),
                   true);
    ServeProviderA("Oslo",
                   PeriodsFrom(0,
                               {"мар 7 Сб", "мар 8 Вс", "мар 9 Пн", "мар 10 Вт", "мар 11 Ср", "мар 12 Чт",
                                "мар 13 Пт", "мар 14 Сб", "мар 15 Вс"},
                               33),
                   true);
    struct Case {
        std::u16string args;
        std::vector<std::string> replies;
        std::u16string written; // the city whose file the run writes, if any
    };
    // With no favourites file an "All" run has nothing to fetch and still sends its opening 99 99
    // and closing -1 -1. In the single runs, mode 7 changes the result to -1 although the file is
    // written, slot 9 still gives 509, and mode -3 sends nothing.
    const Case cases[] = {
        {u"all", {"lumidesk 1424 99 99", "lumidesk 1424 -1 -1"}, u""},
        {u"ALL", {"lumidesk 1424 99 99", "lumidesk 1424 -1 -1"}, u""},
        {u"  All  ", {"lumidesk 1424 99 99", "lumidesk 1424 -1 -1"}, u""},
        {u"0#p#4368", {"lumidesk 1424 -2 300"}, u""},
        {u"", {"lumidesk 1424 -2 300"}, u""},
        {u"0#p#4368#", {}, u"4368"},
        {u"Oslo", {}, u"Oslo"},
        {Single(page, "W1", 7, 4), {"lumidesk 1424 7 -1"}, u"W1"},
        {Single(page, "W1", 2, 9), {"lumidesk 1424 2 509"}, u"W1"},
        {Single(page, "W1", -3, 4), {}, u"W1"},
    };
    for (const Case& c : cases) {
        const std::string name(c.args.begin(), c.args.end());
        // Removes what earlier cases wrote. Otherwise the check that W1 exists would pass in the
        // later W1 cases even if their runs wrote nothing.
        for (const auto key : {u"4368", u"Oslo", u"W1"})
            std::filesystem::remove(HostPath(std::u16string(kSuiteFolder) + u"weather\\" + key + u".dat"));
        ClearMessages();
        const int before = server.AllRequests();
        ASSERT_EQ(RunToEnd(u"Skyfetch.exe", c.args), 0u) << name;
        EXPECT_EQ(Today(), c.replies) << name;
        if (c.written.empty()) {
            EXPECT_EQ(server.AllRequests(), before) << name << ": nothing is downloaded";
        } else {
            EXPECT_TRUE(DataFile(c.written)) << name;
        }
    }
}

// The three conditions run in order on one device, and the last part relies on the loop ending
// with the network "off".
TEST_F(SkyfetchRun, TheNetworkConditionDecidesWhetherToDialAndHangUp) {
    const std::string page = ServeProviderB("/en/w1/");
    struct Case {
        const char* condition;
        std::vector<std::string> replies;
        std::size_t hangUps;
    };
    const Case cases[] = {
        {"on", {"lumidesk 1424 2 504"}, 0},   // a path is already up: nothing is dialled or hung up
        {"dial", {"lumidesk 1424 2 504"}, 1}, // dialled for the run and hung up after it
        {"off", {"lumidesk 1424 2 304"}, 0},  // no connection: no update
    };
    for (const Case& c : cases) {
        Console(std::string("network ") + c.condition);
        ClearMessages();
        // Hang-ups and requests are counted over the whole test, so each case looks at the
        // difference made by its own run.
        const std::size_t hungUpBefore = net().HangUps().size();
        const int requestsBefore = server.AllRequests();
        ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Single(page, "W1", 2, 4)), 0u) << c.condition;
        EXPECT_EQ(Today(), c.replies) << c.condition;
        EXPECT_EQ(net().HangUps().size() - hungUpBefore, c.hangUps) << c.condition;
        EXPECT_TRUE(net().Connections().empty()) << c.condition;
        // Ties the reply to the traffic: requests must have gone out exactly when the reply
        // reports success, so a run without a connection must not have reached the server.
        EXPECT_EQ(server.AllRequests() > requestsBefore, c.replies[0].ends_with("504")) << c.condition;
    }
    // An "All" run that cannot connect answers with the failure numbers.
    ClearMessages();
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", u"All"), 0u);
    EXPECT_EQ(Today(), (std::vector<std::string>{"lumidesk 1424 99 99", "lumidesk 1424 -1 300"}));
}

class SkyfetchProviderA : public SkyfetchRun {
protected:
    // Starts the clock on Tuesday 30 December 2008 (weekday 2, counting from Sunday as 0), which
    // matches the first entry of kDates. The page labels carry no year, so the year in the file
    // has to come from this clock.
    ce::SYSTEMTIME StartTime() const override {
        ce::SYSTEMTIME t;
        t.wYear = 2008;
        t.wMonth = 12;
        t.wDay = 30;
        t.wDayOfWeek = 2;
        t.wHour = 9;
        return t;
    }
    const std::vector<std::string> kDates{"дек 30 Вт", "дек 31 Ср", "янв 1 Чт", "янв 2 Пт", "янв 3 Сб",
                                          "янв 4 Вс",  "янв 5 Пн",  "янв 6 Вт", "янв 7 Ср", "янв 8 Чт"};

    // Adds up the `present` flags, which gives the number of filled slots because a filled slot
    // holds 1 and an empty one 0.
    static int PresentSlots(const skyfetch::WeatherFile& file) {
        int n = 0;
        for (const auto& day : file.days)
            for (const auto& slot : day.slots)
                n += slot.present;
        return n;
    }
};

// Provider A's forecast is spread over three pages. Where each page repeats the last period of the
// one before, the two joins hold two duplicates, so 33 served periods fill 33 - 2 = 31 slots;
// without repeats all 33 are kept.
TEST_F(SkyfetchProviderA, ThreePagesMakeDaysOfParts) {
    struct Case {
        const char* name;
        int firstPart; // 0 Night, 1 Morning, 2 Day, 3 Evening
        bool overlap;
        int present;
        // Numbered differently from firstPart: the file has 2 for Evening and 3 for Day, the
        // reverse of the case table. Night is 0 and Morning 1 in both.
        std::int32_t firstPartIndex;
    };
    const Case cases[] = {
        {"pages repeat their last period", 0, true, 31, 0},
        {"pages do not repeat", 0, false, 33, 0},
        {"first period an evening", 3, true, 31, 2},
        {"first period a day", 2, true, 31, 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string key = "C" + std::to_string(++n);
        ServeProviderA(key, PeriodsFrom(c.firstPart, kDates, 33), c.overlap);
        ClearMessages();
        ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Wide("0#p#" + key + "#1#0")), 0u) << c.name;
        EXPECT_EQ(Today(), std::vector<std::string>{"lumidesk 1424 1 500"}) << c.name;
        const auto file = DataFile(Wide(key));
        ASSERT_TRUE(file) << c.name;
        EXPECT_EQ(PresentSlots(*file), c.present) << c.name;
        EXPECT_EQ(file->header.firstPartIndex, c.firstPartIndex) << c.name;
        EXPECT_EQ(file->header.dayCount, static_cast<std::int32_t>(file->days.size()));
    }
}

// Labels such as "янв 1 Чт" are rewritten in English with a year added, and the year goes up once
// when January follows December. The 31 distinct periods, four to a day from a Night, cover seven
// full days and three parts of an eighth, so the last date is 6 January.
TEST_F(SkyfetchProviderA, TheYearChangesAfterTheThirtyFirstOfDecember) {
    ServeProviderA("4368", PeriodsFrom(0, kDates, 33), true);
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", u"0#p#4368#"), 0u);
    const auto file = DataFile(u"4368");
    ASSERT_TRUE(file);
    ASSERT_GE(file->days.size(), 3u);
    EXPECT_EQ(FieldText(file->days[0].dateText), u"Tue, 30 Dec, 2008");
    EXPECT_EQ(FieldText(file->days[1].dateText), u"Wed, 31 Dec, 2008");
    EXPECT_EQ(FieldText(file->days[2].dateText), u"Thu, 1 Jan, 2009");
    EXPECT_EQ(FieldText(file->days.back().dateText), u"Tue, 6 Jan, 2009");
    for (const auto& slot : file->days[2].slots)
        EXPECT_EQ(slot.present, 1);

    // The cells of one period: the third period is the Day of 30 December.
    const skyfetch::PartSlot& day = file->days[0].slot(Slot::Day);
    EXPECT_EQ(FieldText(day.conditionText), u"Sunny And Fine");
    EXPECT_EQ(day.conditionCode, 1);
    EXPECT_EQ(day.value(Value::Pair2First), 2);
    EXPECT_EQ(day.value(Value::Pair2Second), -2);
    EXPECT_EQ(day.value(Value::Pair1First), 745);
    EXPECT_EQ(day.value(Value::Pair1Second), 743);
    EXPECT_EQ(FieldText(day.windText), u"SW");
    EXPECT_EQ(day.windLow, 2);
    EXPECT_EQ(day.windHigh, 4);
}

// As a day goes on, the site drops the parts that have passed. A run must carry those over from
// the file already there, or today's record would lose its night.
TEST_F(SkyfetchProviderA, TodaysEarlierPartsStayFromThePreviousRun) {
    auto periods = PeriodsFrom(0, kDates, 33);
    // A pair that the generated periods do not use here, so the Night found later can only be the
    // one from the first run.
    periods[0].pair2 = "-9<br>-8";
    ServeProviderA("4368", periods, true);
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", u"0#p#4368#"), 0u);
    const auto before = DataFile(u"4368");
    ASSERT_TRUE(before);

    // Later the site no longer lists the night.
    ServeProviderA("4368", PeriodsFrom(1, kDates, 33), true);
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", u"0#p#4368#"), 0u);
    const auto after = DataFile(u"4368");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->header.firstPartIndex, 1);
    const auto& night = after->days[0].slot(Slot::Night);
    // Compares the whole slot, texts included, because the old part has to be carried over
    // unchanged and not built again from its values.
    EXPECT_EQ(std::memcmp(&night, &before->days[0].slot(Slot::Night), sizeof night), 0);
    EXPECT_EQ(night.value(Value::Pair2First), -9);
    // The Morning was the second period of the first run and is the first of this one. Its value
    // of 0 shows that parts still listed are replaced, not kept.
    EXPECT_EQ(after->days[0].slot(Slot::Morning).value(Value::Pair2First), 0); // the new run's first period
}

TEST_F(SkyfetchProviderA, AnAllRunUpdatesTheFavouriteCitiesAndRefreshesTheSummary) {
    // Connects the update message to the summary refresh, so the registry values below can appear
    // only if the run really sent its message. It must be added before the run starts.
    device().service<travona::StandInLog>().AddTodayObserver(travona::stock::RefreshWeatherOnUpdateMessage);
    ServeProviderA("4368", PeriodsFrom(0, kDates, 33), true);
    const std::string page = ServeProviderB("/en/w1/");
    // Fields end with 0x04 and entries with 0x05. The literals are split because a hex escape
    // takes every hex digit that follows it: "\x044368" in one piece would be read as a single
    // oversized character.
    WriteFile(std::u16string(kSuiteFolder) + u"fav_cities.dat", "Home\x04"
                                                                "0\x04\x04"
                                                                "4368\x05"
                                                                "Work\x04"
                                                                "1\x04" +
                                                                    page + "\x04W1\x05Rest\r\n");
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", u"All"), 0u);
    EXPECT_EQ(Today(), (std::vector<std::string>{"lumidesk 1424 99 99", "lumidesk 1424 -1 -1"}));
    const auto home = DataFile(u"4368");
    const auto work = DataFile(u"W1");
    ASSERT_TRUE(home);
    ASSERT_TRUE(work);
    EXPECT_EQ(home->header.firstPartIndex, 0);
    EXPECT_EQ(work->header.dayCount, 7);
    // The first city's first day: its Night opens the forecast (Sunny And Fine), and the day's
    // temperatures run from -3 to 3.
    const std::u16string weather = travona::kLumideskWeatherKey;
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, weather, travona::kIdIconValue), 1u);
    // The value is stored as an unsigned DWORD, so -3 comes back as 0xFFFFFFFD and needs the cast.
    // A missing value becomes 0, which fails the comparison.
    EXPECT_EQ(
        static_cast<std::int32_t>(RegDword(ce::HKEY_CURRENT_USER, weather, travona::kMinValue).value_or(0)),
        -3);
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, weather, travona::kMaxValue), 3u);
}

// Each city gets its own marker, 11 or 22, in every period. If the two runs shared temporary
// files, one city's file would show the other's number.
TEST_F(SkyfetchProviderA, TwoRunsAtOnceKeepTheirDownloadsApart) {
    auto home = PeriodsFrom(0, kDates, 33);
    auto away = PeriodsFrom(0, kDates, 33);
    for (auto& p : home)
        p.pair3 = "11<br>11";
    for (auto& p : away)
        p.pair3 = "22<br>22";
    ServeProviderA("4368", home, true);
    ServeProviderA("5000", away, true);
    WriteFile(std::u16string(kSuiteFolder) + u"fav_cities.dat", "Home\x04x\x04"
                                                                "4368\x05");
    // Start returns while the process is still running, so both are alive together. Using RunToEnd
    // here would put one after the other and test nothing.
    auto all = Start(u"Skyfetch.exe", u"All");
    auto single = Start(u"Skyfetch.exe", u"0#p#5000#1#2");
    ASSERT_TRUE(all && single);
    ASSERT_TRUE(RunUntilEnded(*all));
    ASSERT_TRUE(RunUntilEnded(*single));
    for (const auto& [key, value] : {std::pair{u"4368", 11}, std::pair{u"5000", 22}}) {
        const auto file = DataFile(key);
        ASSERT_TRUE(file);
        for (const auto& day : file->days) {
            for (const auto& slot : day.slots) {
                // Empty slots are skipped, since they were not filled from any page and hold no
                // marker.
                if (slot.present) {
                    EXPECT_EQ(slot.value(Value::Pair3First), value);
                }
            }
        }
    }
    EXPECT_TRUE(Files(std::u16string(kSuiteFolder) + u"temp*").empty());
}

TEST_F(SkyfetchRun, MalformedPagesNeverCrashARun) {
    // A fixed seed yields the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(20'000, '\0');
    for (auto& c : noise)
        c = static_cast<char>(random());
    // 2 << 20 is 2,097,152 bytes, twice the 1 << 20 limit used in the check below.
    const std::string huge(2 << 20, 'x');
    const std::string truncatedTable = "var frc='<tr><td class=x>a</td><td class=y>Day<br>Dec 1 Mon";
    struct Case {
        const char* name;
        std::string page;
        std::string replyA; // provider A still writes what it could read
        std::string replyB;
    };
    const Case cases[] = {
        {"noise", noise, "lumidesk 1424 1 300", "lumidesk 1424 1 300"},
        {"cut short", truncatedTable, "lumidesk 1424 1 300", "lumidesk 1424 1 300"},
        {"larger than a page can be", huge, "lumidesk 1424 1 300", "lumidesk 1424 1 300"},
        {"empty", "", "lumidesk 1424 1 300", "lumidesk 1424 1 300"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string key = "M" + std::to_string(++n);
        // Provider A's three pages live in these three folders under the same file name, so the
        // bad content is served for each of them.
        for (const char* folder : {"/towns/", "/towns5/", "/towns7/"})
            server.Serve(folder + key + ".htm", c.page);
        server.Serve("/" + key + "/forecast.aspx", c.page);
        server.Serve("/" + key + "/forecast2.aspx", c.page);
        WriteDataFile(Wide(key), "the previous file");
        ClearMessages();
        const int before = server.AllRequests();
        ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Wide("0#p#" + key + "#1#0")), 0u) << c.name;
        // No page gave a single period: the forecast the phone had stays.
        EXPECT_EQ(DataFileBytes(Wide(key)), "the previous file") << c.name;
        // A page refused for its size is fetched once, not once a try.
        if (c.page.size() > (1 << 20)) {
            // One request in the entire run also means that the other two pages are not asked for
            // once the first has been refused.
            EXPECT_EQ(server.AllRequests() - before, 1) << c.name;
        }
        // Provider B gets its own key, "BM1" beside "M1", so the two runs do not share a data
        // file. The log is not cleared in between, which is why both replies are compared together
        // afterwards.
        ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Wide("1#" + server.Url("/" + key + "/") + "#B" + key + "#1#0")),
                  0u)
            << c.name;
        EXPECT_EQ(Today(), (std::vector<std::string>{c.replyA, c.replyB})) << c.name;
    }
    // A site that changed the layout of only some pages: what the first page gave is still written.
    ServeProviderA("Part",
                   PeriodsFrom(0,
                               {"мар 7 Сб", "мар 8 Вс", "мар 9 Пн", "мар 10 Вт", "мар 11 Ср", "мар 12 Чт",
                                "мар 13 Пт", "мар 14 Сб", "мар 15 Вс"},
                               33),
                   false);
    // Has to come after ServeProviderA, which sets up good pages at the same addresses. Unlike
    // provider B, which needs both of its pages, provider A reports success with the first page
    // alone.
    for (const char* folder : {"/towns5/", "/towns7/"})
        server.Serve(std::string(folder) + "Part.htm", noise);
    ClearMessages();
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", u"0#p#Part#1#0"), 0u);
    EXPECT_EQ(Today(), std::vector<std::string>{"lumidesk 1424 1 500"});
    EXPECT_TRUE(DataFile(u"Part"));
}

// A key becomes part of a file name, so one with a separator, a colon or only dots is turned down
// with the ordinary failure reply. The request count of 0 shows that this happens before anything
// is downloaded.
TEST_F(SkyfetchRun, ACityKeyCannotNameAnotherFolder) {
    for (const char* key : {"..\\..\\Windows\\evil", "a/b", "..", "x:y"}) {
        ClearMessages();
        ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Wide(std::string("0#p#") + key + "#1#0")), 0u) << key;
        EXPECT_EQ(Today(), std::vector<std::string>{"lumidesk 1424 1 300"}) << key;
    }
    EXPECT_EQ(server.AllRequests(), 0);
    EXPECT_TRUE(Files(u"\\Windows\\evil*").empty());
}

TEST_F(SkyfetchRun, ADownloadAbandonedAfterTenMinutesFailsCleanly) {
    const std::string page = ServeProviderB("/en/w1/");
    server.Hang("/en/w1/forecast.aspx");
    WriteDataFile(u"W1", "the previous file");
    auto process = Start(u"Skyfetch.exe", Single(page, "W1", 2, 4));
    ASSERT_TRUE(process);
    // The clock may jump only once Skyfetch waits for its download: the request can reach the server
    // before that wait has begun, and a wait that begins after the jump lasts ten minutes more.
    // That wait is the only one of Skyfetch's that ends minutes ahead.
    const auto waitsForTheDownload = [&] {
        std::unique_lock guard(device().lock());
        const ce::DeviceLockHeld held(device(), guard);
        // Ticks are milliseconds. The download waits 600,000 of them and the threshold is 60,000,
        // so this wait is told apart from the shorter ones with a wide margin.
        const std::uint64_t aMinuteAhead = device().clock().Ticks() + 60'000;
        const auto& threads = process->state(held).threads;
        return std::any_of(threads.begin(), threads.end(), [&](const auto& thread) {
            const auto& state = thread->state(held);
            return state.blocked && state.deadline && *state.deadline >= aMinuteAhead;
        });
    };
    while (server.Requests("/en/w1/forecast.aspx") == 0 || !waitsForTheDownload())
        std::this_thread::yield();
    {
        // Ten minutes pass while the server says nothing.
        std::lock_guard guard(device().lock());
        // The wait began at or before the current tick, so adding its full length reaches its
        // deadline. Waiting threads do not notice a changed clock by themselves; WakeAll makes
        // them check again.
        device().clock().SetTicks(device().clock().Ticks() + 600'000);
        device().WakeAll();
    }
    ASSERT_TRUE(RunUntilEnded(*process));
    EXPECT_EQ(device().ExitCodeOf(*process), 0u);
    EXPECT_EQ(Today(), std::vector<std::string>{"lumidesk 1424 2 304"});
    EXPECT_EQ(server.Requests("/en/w1/forecast.aspx"), 1); // abandoned, not tried again
    EXPECT_EQ(DataFileBytes(u"W1"), "the previous file");
}

// The counterpart of the "dial" case, where the run hangs up what it dialled. Here the connection
// belongs to someone else and must still be there afterwards.
TEST_F(SkyfetchRun, ADialUpConnectionAlreadyUpIsNotHungUp) {
    const std::string page = ServeProviderB("/en/w1/");
    Console("network dial");
    {
        // Someone else on the phone dialled before the update started.
        std::lock_guard guard(device().lock());
        // DialLocked expects the device lock to be held already; the braces give it back before
        // the run begins.
        net().DialLocked();
    }
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Single(page, "W1", 2, 4)), 0u);
    EXPECT_EQ(Today(), std::vector<std::string>{"lumidesk 1424 2 504"});
    EXPECT_TRUE(net().HangUps().empty());
    EXPECT_EQ(net().Connections().size(), 1u);
}

// On failure only slots 0 to 5 are added to 300; 6, 9 and -1 all give -1. Success has no such
// upper bound at 9, where the reply is 509.
TEST_F(SkyfetchRun, AFailureAnswersTheSlotOnlyWithinTheReplySlots) {
    Console("network off");
    const std::string page = server.Url("/en/w1/");
    const std::pair<int, const char*> cases[] = {
        {0, "lumidesk 1424 2 300"}, {5, "lumidesk 1424 2 305"}, {6, "lumidesk 1424 2 -1"},
        {9, "lumidesk 1424 2 -1"},  {-1, "lumidesk 1424 2 -1"},
    };
    for (const auto& [slot, reply] : cases) {
        ClearMessages();
        ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Single(page, "W1", 2, slot)), 0u) << slot;
        EXPECT_EQ(Today(), std::vector<std::string>{reply}) << slot;
    }
}

TEST_F(SkyfetchRun, EachProviderReachesItsOwnSiteRoot) {
    const std::string page = ServeProviderB("/en/w1/");
    ServeProviderA("Oslo",
                   PeriodsFrom(0,
                               {"мар 7 Сб", "мар 8 Вс", "мар 9 Пн", "мар 10 Вт", "мар 11 Ср", "мар 12 Чт",
                                "мар 13 Пт", "мар 14 Сб", "мар 15 Вс"},
                               33),
                   true);
    const std::u16string key = travona::kSkyfetchKey;
    // A root without a scheme maps to no network: that provider cannot be reached, the other can.
    struct Case {
        const char16_t* unreachable;
        const char* replyA;
        const char* replyB;
    };
    const Case cases[] = {
        {travona::kSiteRootAValue, "lumidesk 1424 2 301", "lumidesk 1424 2 504"},
        {travona::kSiteRootBValue, "lumidesk 1424 2 501", "lumidesk 1424 2 304"},
    };
    for (const Case& c : cases) {
        // Both roots are set again for each case before one is spoilt, because the case before
        // left its own root at "nowhere".
        SetRegString(ce::HKEY_CURRENT_USER, key, travona::kSiteRootAValue, Wide(server.Url("/")));
        SetRegString(ce::HKEY_CURRENT_USER, key, travona::kSiteRootBValue, Wide(server.Url("/m/")));
        SetRegString(ce::HKEY_CURRENT_USER, key, c.unreachable, u"nowhere");
        const std::string name(c.unreachable, c.unreachable + std::char_traits<char16_t>::length(c.unreachable));
        ClearMessages();
        ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Wide("0#p#Oslo#2#1")), 0u) << name;
        ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Single(page, "W1", 2, 4)), 0u) << name;
        EXPECT_EQ(Today(), (std::vector<std::string>{c.replyA, c.replyB})) << name;
    }
}

// A second Today item, nested one level deeper than the shell's and spelt in other letters, that
// notes what it receives in the registry and goes away after its first message.
class SkyfetchWithNestedTodayItem : public SkyfetchRun {
protected:
    static constexpr const char16_t* kNoteKey = u"Software\\TravonaTest";

    // Registers the program's code under a name only; the test must still install an .exe that
    // refers to it before it can be started. The code runs as its own process with its own message
    // loop.
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"nesteditem", [](ce::HINSTANCE, const std::u16string&, int) {
            ce::WNDCLASS holder;
            holder.lpszClassName = u"ItemHolder";
            holder.lpfnWndProc = ce::DefWindowProc;
            ce::RegisterClass(&holder);
            ce::WNDCLASS item;
            item.lpszClassName = u"lUMIDESK";
            // The window procedure has to be a plain function pointer, so the lambda can capture
            // nothing. That is why kNoteKey is a static constant.
            item.lpfnWndProc = [](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
                if (m == travona::kWeatherUpdateMessage) {
                    // The casts to a signed type make a parameter such as -1 readable as "-1" in
                    // the note rather than as a large unsigned number.
                    const std::u16string note = Wide(std::to_string(static_cast<std::int32_t>(w)) + " " +
                                                     std::to_string(static_cast<std::int32_t>(l)));
                    ce::HKEY key;
                    ce::DWORD disposition = 0;
                    ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, kNoteKey, 0, nullptr, 0, 0, nullptr, &key,
                                       &disposition);
                    // The size is in bytes and includes the final zero: "99 99" takes (5 + 1) * 2
                    // = 12.
                    ce::RegSetValueEx(key, u"Received", 0, ce::REG_SZ,
                                      reinterpret_cast<const ce::BYTE*>(note.c_str()),
                                      static_cast<ce::DWORD>((note.size() + 1) * sizeof(char16_t)));
                    ce::RegCloseKey(key);
                    // The window has to be gone before the next message is sent, so that the
                    // search then finds the shell's item. PostQuitMessage ends the loop below and
                    // with it the process.
                    ce::DestroyWindow(h);
                    ce::PostQuitMessage(0);
                    return 0;
                }
                return ce::DefWindowProc(h, m, w, l);
            };
            ce::RegisterClass(&item);
            const ce::HWND desktop = ce::FindWindow(travona::kDesktopClass, travona::kDesktopTitle);
            const ce::HWND parent = ce::CreateWindowEx(0, u"ItemHolder", u"", ce::WS_CHILD | ce::WS_VISIBLE, 0, 0,
                                                       10, 10, desktop, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
            // Moves the holder to the top of its siblings, so a search in window order enters it
            // before it gets to the shell's own item.
            ce::SetWindowPos(parent, ce::HWND_TOP, 0, 0, 0, 0, ce::SWP_NOMOVE | ce::SWP_NOSIZE);
            ce::CreateWindowEx(0, u"lUMIDESK", u"", ce::WS_CHILD | ce::WS_VISIBLE, 0, 0, 10, 10, parent,
                               ce::HMENU{}, ce::HINSTANCE{}, nullptr);
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
            return 0;
        });
    }
};

TEST_F(SkyfetchWithNestedTodayItem, TheItemIsFoundDepthFirstAndAgainBeforeEachMessage) {
    InstallImage(u"\\Windows\\nesteditem.exe", "nesteditem");
    auto item = Start(u"\\Windows\\nesteditem.exe");
    ASSERT_TRUE(item);
    // Lets the new process create its windows and settle in its message loop; without this the run
    // could send its first message before the nested item exists.
    Idle();
    Console("network off");
    ClearMessages();
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", u"All"), 0u);
    // The first message went to the nested item, found before the shell's own; once it had gone, the
    // next one found the shell's.
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, kNoteKey, u"Received"), u"99 99");
    EXPECT_EQ(Today(), std::vector<std::string>{"lumidesk 1424 -1 300"});
    EXPECT_TRUE(WaitExit(*item));
}

// Without the shell there is no Today item to find, so a reply has no receiver. The update itself
// must not depend on one.
class SkyfetchWithoutTodayItem : public WeatherDeviceTest {
protected:
    bool BootShell() const override { return false; }
};

TEST_F(SkyfetchWithoutTodayItem, StillUpdatesTheCity) {
    const std::string page = ServeProviderB("/en/w1/");
    ASSERT_EQ(RunToEnd(u"Skyfetch.exe", Wide("1#" + page + "#W1#2#4")), 0u);
    EXPECT_TRUE(TodayMessages(Messages()).empty());
    EXPECT_TRUE(DataFile(u"W1"));
}

} // namespace
