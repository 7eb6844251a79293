/*
 * Turns each provider's picture names into one condition code by walking fixed tables. For the
 * first provider, two pictures build a phrase, and that phrase is then the lookup key for the
 * code, so the wording in the first two tables and the rows of the third must agree to the letter.
 * The second provider needs one lookup by icon name. A name or phrase without a row leaves the
 * code at 0.
 */
#include "weather/ConditionVocabulary.h"

#include <array>

namespace skyfetch {

namespace {

struct SkyWords {
    std::u16string_view picture;
    std::u16string_view words;
    bool night;
};
// Each declared table size must match its rows: a spare row would be blank, and here a blank
// picture name would match it and give empty words instead of N/A.
constexpr std::array<SkyWords, 8> kSkyWords{{
    {u"cloud.gif", u"Cloudy", false},
    {u"sun.gif", u"Sunny", false},
    {u"sunc.gif", u"Partly Cloudy", false},
    {u"suncl.gif", u"Mostly Cloudy", false},
    {u"moon.gif", u"Clear", true},
    {u"moonc.gif", u"Partly Cloudy", true},
    {u"mooncl.gif", u"Mostly Cloudy", true},
    {u"moond.gif", u"Cloudy", true},
}};
constexpr std::u16string_view kUnknownSky = u"N/A";

struct PrecipitationWords {
    std::u16string_view day;
    std::u16string_view night;
    std::u16string_view appended;
};
// The leading space is part of the appended words, because they are joined straight onto the sky
// words.
constexpr std::array<PrecipitationWords, 4> kPrecipitationWords{{
    {u"rain.gif", u"nrain.gif", u" And Rain"},
    {u"rains.gif", u"nrains.gif", u" And Light Rain"},
    {u"sky.gif", u"nsky.gif", u" And Fine"},
    {u"strm.gif", u"nstrm.gif", u" And Scattered T-storms"},
}};

struct TextCode {
    std::u16string_view text;
    std::int32_t day;
    std::int32_t night;
};
// Matched as whole text, so rewording a sky or precipitation entry silently drops its code to 0
// unless the row here changes too.
constexpr std::array<TextCode, 10> kTextCodes{{
    {u"Sunny And Fine", 1, 1},
    {u"Clear And Fine", 16, 16},
    {u"Partly Cloudy And Fine", 2, 17},
    {u"Mostly Cloudy And Fine", 3, 18},
    {u"Cloudy And Fine", 4, 19},
    {u"Cloudy And Light Rain", 6, 20},
    {u"Mostly Cloudy And Light Rain", 11, 25},
    {u"Cloudy And Rain", 7, 21},
    {u"Partly Cloudy And Rain", 13, 27},
    {u"Mostly Cloudy And Rain", 14, 28},
}};
constexpr std::u16string_view kThunderstorms = u"Scattered T-storms";
constexpr std::int32_t kThunderstormsDay = 12;
constexpr std::int32_t kThunderstormsNight = 26;

struct IconCode {
    std::u16string_view icon;
    std::int32_t code;
};
constexpr std::array<IconCode, 33> kIconCodes{{
    {u"1.png", 1},   {u"2.png", 2},   {u"3.png", 3},   {u"4.png", 3},   {u"6.png", 3},   {u"7.png", 4},
    {u"8.png", 4},   {u"5.png", 5},   {u"12.png", 6},  {u"18.png", 7},  {u"19.png", 9},  {u"25.png", 10},
    {u"26.png", 10}, {u"15.png", 12}, {u"13.png", 13}, {u"14.png", 13}, {u"16.png", 14}, {u"17.png", 14},
    {u"20.png", 15}, {u"21.png", 15}, {u"23.png", 15}, {u"33.png", 16}, {u"34.png", 17}, {u"35.png", 18},
    {u"36.png", 18}, {u"38.png", 18}, {u"37.png", 19}, {u"39.png", 20}, {u"40.png", 21}, {u"43.png", 23},
    {u"41.png", 26}, {u"42.png", 28}, {u"44.png", 29},
}};

} // namespace

// For example, mooncl.gif with nrain.gif gives "Mostly Cloudy And Rain" and code 28, while
// suncl.gif with the same second picture gives 14: only the sky picture decides between day and
// night. An unknown sky counts as day.
Condition ProviderACondition(std::u16string_view skyPicture, std::u16string_view precipitationPicture) {
    Condition condition;
    bool night = false;
    condition.text = kUnknownSky;
    for (const auto& sky : kSkyWords)
        if (sky.picture == skyPicture) {
            condition.text = sky.words;
            night = sky.night;
            break;
        }
    for (const auto& precipitation : kPrecipitationWords)
        if (precipitation.day == precipitationPicture || precipitation.night == precipitationPicture) {
            condition.text += precipitation.appended;
            break;
        }
    for (const auto& row : kTextCodes)
        if (row.text == condition.text) {
            condition.code = night ? row.night : row.day;
            return condition;
        }
    // Thunderstorms have no rows above, so they are found by part of the text and get 12 or 26
    // under any sky, even N/A. Other unmatched texts, such as "Sunny And Rain", keep code 0.
    if (condition.text.find(kThunderstorms) != std::u16string::npos)
        condition.code = night ? kThunderstormsNight : kThunderstormsDay;
    return condition;
}

std::int32_t ProviderBConditionCode(std::u16string_view iconName) {
    for (const auto& row : kIconCodes)
        if (row.icon == iconName)
            return row.code;
    return 0;
}

} // namespace skyfetch
