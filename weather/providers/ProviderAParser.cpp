/*
 * Turns provider A's pages into the records of a city's data file. ExtractTable cuts the table's
 * markup out of the page script, ReadTable splits it into rows and cells and makes one
 * ForecastPeriod from each column after the label, and AppendPage joins the pages' periods in the
 * job. BuildWeatherFile then groups the periods by date into day records, and KeepEarlierParts
 * fills empty parts of the first day from the previous file. Markup that is missing leaves empty
 * texts rather than an error, so the caller has to judge whether anything was read.
 */
#include "weather/providers/ProviderAParser.h"

#include "weather/ConditionVocabulary.h"
#include "weather/Text.h"
#include "platform/kernel/Strings.h"

#include <algorithm>
#include <span>
#include <utility>

namespace skyfetch::provider_a {

namespace {

constexpr std::array<std::u16string_view, kPageCount> kPageFolders{u"/towns/", u"/towns5/", u"/towns7/"};
constexpr std::u16string_view kPageSuffix = u".htm";

constexpr std::u16string_view kTableMarker = u"var frc='";
constexpr std::u16string_view kTableEnd = u"'";
constexpr std::u16string_view kRowOpen = u"<tr>";
constexpr std::u16string_view kRowClose = u"</tr>";
constexpr std::u16string_view kCellOpen = u"<td ";
constexpr std::u16string_view kCellTagEnd = u">";
constexpr std::u16string_view kCellClose = u"</td>";
constexpr std::u16string_view kLineBreak = u"<br>";
constexpr std::u16string_view kPictureEnd = u"\"";
constexpr std::u16string_view kWindRangeSeparator = u"-";

constexpr std::size_t kRowCount = 7;
constexpr std::size_t kCellCount = kPeriodsPerPage + 1; // cell 0 is the row's label

// Unscoped on purpose of use as an array index: the values are the rows' positions in the table,
// from the top.
enum Row : std::size_t { Header = 0, Sky = 1, Precipitation = 2, Pair1 = 3, Pair2 = 4, Pair3 = 5, Wind = 6 };

struct Replacement {
    std::u16string_view from;
    std::u16string_view to;
};

// The site's Cyrillic words as the page conversion widens their windows-1251 bytes, one code unit per
// byte, with the English word each becomes. Longer words come before the shorter words they contain.
constexpr std::array<Replacement, 26> kHeaderWords{{
    {u"<br>", u" "},
    {u"<span class=sml>", u""},
    {u"</span>", u""},
    {u"\u00CD\u00EE\u00F7\u00FC", u"Night"},         // Ночь
    {u"\u00D3\u00F2\u00F0\u00EE", u"Morning"},       // Утро
    {u"\u00C4\u00E5\u00ED\u00FC", u"Day"},           // День
    {u"\u00C2\u00E5\u00F7\u00E5\u00F0", u"Evening"}, // Вечер
    {u"\u00CF\u00ED", u"Mon"},                       // Пн
    {u"\u00C2\u00F2", u"Tue"},                       // Вт
    {u"\u00D1\u00F0", u"Wed"},                       // Ср
    {u"\u00D7\u00F2", u"Thu"},                       // Чт
    {u"\u00CF\u00F2", u"Fri"},                       // Пт
    {u"\u00D1\u00E1", u"Sat"},                       // Сб
    {u"\u00C2\u00F1", u"Sun"},                       // Вс
    {u"\u00FF\u00ED\u00E2", u"Jan"},                 // янв
    {u"\u00F4\u00E5\u00E2", u"Feb"},                 // фев
    {u"\u00EC\u00E0\u00F0", u"Mar"},                 // мар
    {u"\u00E0\u00EF\u00F0", u"Apr"},                 // апр
    {u"\u00EC\u00E0\u00E9", u"May"},                 // май
    {u"\u00E8\u00FE\u00ED", u"Jun"},                 // июн
    {u"\u00E8\u00FE\u00EB", u"Jul"},                 // июл
    {u"\u00E0\u00E2\u00E3", u"Aug"},                 // авг
    {u"\u00F1\u00E5\u00ED", u"Sep"},                 // сен
    {u"\u00EE\u00EA\u00F2", u"Oct"},                 // окт
    {u"\u00ED\u00EE\u00FF", u"Nov"},                 // ноя
    {u"\u00E4\u00E5\u00EA", u"Dec"},                 // дек
}};

constexpr std::array<Replacement, 4> kWindLetters{{
    {u"\u00C2", u"E"}, // В, east
    {u"\u00DE", u"S"}, // Ю, south
    {u"\u00D1", u"N"}, // С, north
    {u"\u00C7", u"W"}, // З, west
}};

// These are compared after the replacement, so they must match the English words in kHeaderWords.
// kLastDayOfYear has the day before the month, as RearrangeDateWords puts it.
constexpr std::u16string_view kNightWord = u"Night";
constexpr std::u16string_view kMorningWord = u"Morning";
constexpr std::u16string_view kEveningWord = u"Evening";
constexpr std::u16string_view kLastDayOfYear = u"31 Dec";

std::u16string Replaced(std::u16string text, std::span<const Replacement> table) {
    // The entries run one after another over the whole text, so a later entry also sees what
    // earlier ones put in; the order of a table matters.
    for (const auto& r : table)
        ReplaceAll(text, r.from, r.to);
    return text;
}

// Rows are found one after another; a missing row leaves it and every later one empty.
std::array<std::u16string_view, kRowCount> SplitRows(std::u16string_view table) {
    std::array<std::u16string_view, kRowCount> rows{};
    std::size_t position = 0;
    for (auto& row : rows) {
        const Found found = Between(table, position, kRowOpen, kRowClose);
        if (!found)
            break;
        row = found.text;
        position = found.closeAt;
    }
    return rows;
}

std::array<std::u16string_view, kCellCount> SplitCells(std::u16string_view row) {
    std::array<std::u16string_view, kCellCount> cells{};
    std::size_t position = 0;
    for (auto& cell : cells) {
        // The tag is matched in two steps to skip its attributes: "<td class=x>5<br>7</td>" yields
        // "5<br>7". The blank in kCellOpen means that a bare "<td>" is not taken for a cell. The
        // first cell not found leaves it and the later ones empty.
        const std::size_t open = row.find(kCellOpen, position);
        if (open == std::u16string_view::npos)
            break;
        const Found found = Between(row, open + kCellOpen.size(), kCellTagEnd, kCellClose);
        if (!found)
            break;
        cell = found.text;
        position = found.closeAt;
    }
    return cells;
}

// The picture's file name after the image folder's address; empty when the cell has no such picture.
std::u16string PictureName(std::u16string_view cell, std::u16string_view imagePrefix) {
    // An empty prefix would be found at index 0 of any cell, and the cell's markup would pass for
    // a picture name.
    if (imagePrefix.empty())
        return {};
    const std::size_t at = cell.find(imagePrefix);
    if (at == std::u16string_view::npos)
        return {};
    std::u16string_view name = cell.substr(at + imagePrefix.size());
    name = name.substr(0, name.find(kPictureEnd));
    return CutToField(name, ForecastPeriod::kText2Units);
}

// For "12<br>7" with Pair1First and Pair1Second, 12 goes to values[1] and 7 to values[0]. A cell
// without a line break leaves both values as they were.
void ReadPair(std::u16string_view cell, ForecastPeriod& period, Value first, Value second) {
    const std::size_t lineBreak = cell.find(kLineBreak);
    if (lineBreak == std::u16string_view::npos)
        return;
    period.value(first) = ReadInteger(cell.substr(0, lineBreak));
    period.value(second) = ReadInteger(cell.substr(lineBreak + kLineBreak.size()));
}

void ReadWind(std::u16string_view cell, ForecastPeriod& period) {
    const std::size_t lineBreak = cell.find(kLineBreak);
    if (lineBreak == std::u16string_view::npos)
        return;
    period.text4 = CutToField(ReplaceWindLetters(std::u16string(cell.substr(0, lineBreak))),
                              ForecastPeriod::kText4Units);
    const std::u16string_view speeds = cell.substr(lineBreak + kLineBreak.size());
    // "3-5" gives windLow 3 and windHigh 5. A single speed such as "4" sets windHigh alone and
    // leaves windLow untouched.
    const std::size_t dash = speeds.find(kWindRangeSeparator);
    if (dash == std::u16string_view::npos) {
        period.windHigh = ReadInteger(speeds);
        return;
    }
    period.windLow = ReadInteger(speeds.substr(0, dash));
    period.windHigh = ReadInteger(speeds.substr(dash + kWindRangeSeparator.size()));
}

// Splits at the last blank: the text before it (empty without one) and the text after it.
std::pair<std::u16string_view, std::u16string_view> SplitAtLastBlank(std::u16string_view text) {
    const std::size_t blank = text.rfind(u' ');
    if (blank == std::u16string_view::npos)
        return {std::u16string_view{}, text};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

// "Dec 31 Mon" becomes "Mon, 31 Dec"; four words W1 W2 W3 W4 become "W4, W3 W1 W2".
std::u16string RearrangeDateWords(std::u16string_view dateWords) {
    // Words are taken from the right: "Dec 31 Mon" splits into "Dec 31" and "Mon", then into "Dec"
    // and "31". Missing words come out empty, with the comma and blanks still in place.
    const auto [before, last] = SplitAtLastBlank(dateWords);
    const auto [beforeThat, middle] = SplitAtLastBlank(before);
    std::u16string result(last);
    result += u", ";
    result += middle;
    result += u' ';
    result += beforeThat;
    return result;
}

struct PartOfDay {
    Slot slot;
    FirstPart part;
};

// Yields both numberings at once, since they differ for two parts: Day is slot 2 but first part 3,
// and Evening is slot 3 but first part 2. Any other word, the empty one included, counts as Day.
PartOfDay PartOf(std::u16string_view dayPartWord) {
    if (dayPartWord == kNightWord)
        return {Slot::Night, FirstPart::Night};
    if (dayPartWord == kMorningWord)
        return {Slot::Morning, FirstPart::Morning};
    if (dayPartWord == kEveningWord)
        return {Slot::Evening, FirstPart::Evening};
    return {Slot::Day, FirstPart::Day};
}

void FillSlot(PartSlot& slot, const ForecastPeriod& period) {
    // Starting from an empty slot means that a second period for the same date and part replaces
    // the first completely.
    slot = PartSlot{};
    slot.present = 1;
    const Condition condition = ProviderACondition(period.text2, period.text3);
    slot.conditionCode = condition.code;
    SetFieldText(slot.conditionText, condition.text);
    std::copy(period.values.begin(), period.values.end(), slot.values);
    SetFieldText(slot.windText, period.text4);
    slot.windLow = period.windLow;
    slot.windHigh = period.windHigh;
}

} // namespace

// For page 1 and key "abc" the path is "/towns5/abc.htm". An index of kPageCount or more makes
// at() throw std::out_of_range.
std::u16string PagePath(std::size_t page, std::u16string_view cityKey) {
    std::u16string path(kPageFolders.at(page));
    path += cityKey;
    path += kPageSuffix;
    return path;
}

std::u16string ExtractTable(std::u16string_view page) {
    const std::size_t at = page.find(kTableMarker);
    if (at == std::u16string_view::npos)
        return {};
    const std::u16string_view rest = page.substr(at + kTableMarker.size());
    // Without a closing quote, find returns npos and substr keeps the rest of the page, so a page
    // cut short still gives the rows it has.
    return std::u16string(rest.substr(0, rest.find(kTableEnd)));
}

std::u16string ReplaceHeaderWords(std::u16string cell) {
    return Replaced(std::move(cell), kHeaderWords);
}

std::u16string ReplaceWindLetters(std::u16string cell) {
    return Replaced(std::move(cell), kWindLetters);
}

PagePeriods ReadTable(std::u16string_view table, std::u16string_view imagePrefix) {
    PagePeriods periods{};
    if (table.empty())
        return periods;
    const auto rows = SplitRows(table);
    // Rows and cells are views into `table`, which must stay alive until the texts have been
    // copied into the periods below.
    std::array<std::array<std::u16string_view, kCellCount>, kRowCount> cells{};
    for (std::size_t r = 0; r < kRowCount; ++r)
        cells[r] = SplitCells(rows[r]);
    for (std::size_t i = 0; i < kPeriodsPerPage; ++i) {
        ForecastPeriod& period = periods[i];
        // Column 0 holds the row labels, so period i is read from column i + 1 of every row.
        const std::size_t c = i + 1;
        period.text1 =
            CutToField(ReplaceHeaderWords(std::u16string(cells[Header][c])), ForecastPeriod::kText1Units);
        period.text2 = PictureName(cells[Sky][c], imagePrefix);
        period.text3 = PictureName(cells[Precipitation][c], imagePrefix);
        ReadPair(cells[Pair1][c], period, Value::Pair1First, Value::Pair1Second);
        ReadPair(cells[Pair2][c], period, Value::Pair2First, Value::Pair2Second);
        ReadPair(cells[Pair3][c], period, Value::Pair3First, Value::Pair3Second);
        ReadWind(cells[Wind][c], period);
    }
    return periods;
}

// Joins pages that overlap. If the header of the last period stored so far occurs anywhere in the
// new page, that page's first period is left out, and no more than that one. Periods beyond the
// capacity of job.periods are dropped.
void AppendPage(CityJob& job, const PagePeriods& page) {
    std::size_t skip = 0;
    if (job.periodCount > 0) {
        const std::u16string& last = job.periods[job.periodCount - 1].text1;
        if (std::any_of(page.begin(), page.end(), [&](const ForecastPeriod& p) { return p.text1 == last; }))
            skip = 1;
    }
    for (std::size_t i = skip; i < page.size() && job.periodCount < job.periods.size(); ++i)
        job.periods[job.periodCount++] = page[i];
}

// The date words carry no year, so it is counted from `now`. With a clock in 2024, headers for 31
// Dec, 31 Dec and 1 Jan give 2024, 2024 and 2025: the first date after a 31 Dec raises the year,
// and yearAdvanced keeps the following ones from raising it again. Periods must therefore come in
// date order.
WeatherFile BuildWeatherFile(const CityJob& job, const ce::SYSTEMTIME& now) {
    WeatherFile file;
    file.header.writeTime = now;
    int year = now.wYear;
    bool sawLastDay = false;
    bool yearAdvanced = false;
    std::u16string previousDate;
    for (std::size_t i = 0; i < job.periodCount; ++i) {
        const ForecastPeriod& period = job.periods[i];
        const std::u16string_view header = period.text1;
        const std::size_t blank = header.find(u' ');
        // A header without a blank is taken as date words alone, and its empty part word makes
        // PartOf choose Day.
        const std::u16string_view dayPart =
            blank == std::u16string_view::npos ? std::u16string_view{} : header.substr(0, blank);
        const std::u16string_view dateWords =
            blank == std::u16string_view::npos ? header : header.substr(blank + 1);

        const std::u16string words = RearrangeDateWords(dateWords);
        if (words.find(kLastDayOfYear) != std::u16string::npos) {
            sawLastDay = true;
        } else if (sawLastDay && !yearAdvanced) {
            ++year;
            yearAdvanced = true;
        }
        const std::u16string date = words + u", " + ce::DecimalText(year);

        // Neighbouring periods with the same date share a record. The test for i == 0 guarantees a
        // record before days.back() is used below.
        if (i == 0 || date != previousDate) {
            file.days.emplace_back();
            SetFieldText(file.days.back().dateText, date);
        }
        previousDate = date;

        const PartOfDay part = PartOf(dayPart);
        if (i == 0)
            file.header.firstPartIndex = static_cast<std::int32_t>(part.part);
        FillSlot(file.days.back().slot(part.slot), period);
    }
    file.header.dayCount = static_cast<std::int32_t>(file.days.size());
    return file;
}

// Parts that the fresh forecast no longer covers are taken from the previous file. If today's
// record starts at Evening, its empty Night, Morning and Day slots are filled from the old first
// record, while slots already present stay fresh. The header's firstPartIndex is not changed.
void KeepEarlierParts(WeatherFile& fresh, const std::optional<WeatherFile>& previous) {
    if (!previous || previous->days.empty() || fresh.days.empty())
        return;
    const DayRecord& old = previous->days.front();
    DayRecord& today = fresh.days.front();
    // The text includes the year, so a record for the same day and month of another year does not
    // match.
    if (FieldText(old.dateText) != FieldText(today.dateText))
        return;
    for (std::size_t s = 0; s < kSlotCount; ++s)
        if (today.slots[s].present == 0 && old.slots[s].present != 0)
            today.slots[s] = old.slots[s];
}

} // namespace skyfetch::provider_a
