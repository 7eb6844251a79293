/*
 * Checks the two lookups that turn a provider's picture names into the program's condition codes.
 * ProviderACondition takes a sky and a precipitation picture and gives words and a code, while
 * ProviderBConditionCode takes one icon name and gives a code. Both are driven by tables of inputs
 * and expected results, and 0 is the expected code for a combination or icon that has none.
 */
#include "weather/ConditionVocabulary.h"

#include <gtest/gtest.h>

namespace {

using skyfetch::ProviderACondition;
using skyfetch::ProviderBConditionCode;

// One pair of pictures and what it must give. The words alone don't settle the code: Partly Cloudy
// And Fine is 2 with sunc.gif and sky.gif but 17 with moonc.gif and nsky.gif.
struct ACase {
    std::u16string_view sky;
    std::u16string_view precipitation;
    std::u16string_view text;
    std::int32_t code;
};

// Every row of the text table, by day and by night, and every sky and precipitation picture.
const ACase kACases[] = {
    {u"sun.gif", u"sky.gif", u"Sunny And Fine", 1},
    {u"moon.gif", u"nsky.gif", u"Clear And Fine", 16},
    {u"sunc.gif", u"sky.gif", u"Partly Cloudy And Fine", 2},
    {u"moonc.gif", u"nsky.gif", u"Partly Cloudy And Fine", 17},
    {u"suncl.gif", u"sky.gif", u"Mostly Cloudy And Fine", 3},
    {u"mooncl.gif", u"nsky.gif", u"Mostly Cloudy And Fine", 18},
    {u"cloud.gif", u"sky.gif", u"Cloudy And Fine", 4},
    {u"moond.gif", u"nsky.gif", u"Cloudy And Fine", 19},
    {u"cloud.gif", u"rains.gif", u"Cloudy And Light Rain", 6},
    {u"moond.gif", u"nrains.gif", u"Cloudy And Light Rain", 20},
    {u"suncl.gif", u"rains.gif", u"Mostly Cloudy And Light Rain", 11},
    {u"mooncl.gif", u"nrains.gif", u"Mostly Cloudy And Light Rain", 25},
    {u"cloud.gif", u"rain.gif", u"Cloudy And Rain", 7},
    {u"moond.gif", u"nrain.gif", u"Cloudy And Rain", 21},
    {u"sunc.gif", u"rain.gif", u"Partly Cloudy And Rain", 13},
    {u"moonc.gif", u"nrain.gif", u"Partly Cloudy And Rain", 27},
    {u"suncl.gif", u"rain.gif", u"Mostly Cloudy And Rain", 14},
    {u"mooncl.gif", u"nrain.gif", u"Mostly Cloudy And Rain", 28},
    {u"sunc.gif", u"strm.gif", u"Partly Cloudy And Scattered T-storms", 12},
    {u"moonc.gif", u"nstrm.gif", u"Partly Cloudy And Scattered T-storms", 26},
    {u"cloud.gif", u"strm.gif", u"Cloudy And Scattered T-storms", 12},
    {u"sunc.gif", u"rains.gif", u"Partly Cloudy And Light Rain", 0},
    {u"sun.gif", u"rain.gif", u"Sunny And Rain", 0},
    {u"rain.gif", u"rain.gif", u"N/A And Rain", 0},
    {u"Sun.gif", u"", u"N/A", 0},
    {u"moon.gif", u"", u"Clear", 0},
    {u"sun.gif", u"snow.gif", u"Sunny", 0},
};

TEST(ConditionVocabulary, ProviderAPicturesGiveWordsAndCode) {
    for (const ACase& c : kACases) {
        // The two halves are worded separately. An unknown sky such as rain.gif becomes N/A, and
        // an unknown or empty precipitation drops the And part, so sun.gif with snow.gif gives
        // just Sunny and code 0.
        const auto condition = ProviderACondition(c.sky, c.precipitation);
        EXPECT_EQ(condition.text, c.text) << std::string(c.sky.begin(), c.sky.end());
        EXPECT_EQ(condition.code, c.code) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(ConditionVocabulary, ProviderBIconsGiveCode) {
    // Several icons may share a code, as 3.png, 4.png and 6.png do with 3. The name must match
    // exactly: 01.png and 1.PNG both give 0.
    const std::pair<std::u16string_view, std::int32_t> cases[] = {
        {u"1.png", 1},   {u"2.png", 2},   {u"3.png", 3},   {u"4.png", 3},   {u"6.png", 3},   {u"7.png", 4},
        {u"8.png", 4},   {u"5.png", 5},   {u"12.png", 6},  {u"18.png", 7},  {u"19.png", 9},  {u"25.png", 10},
        {u"26.png", 10}, {u"15.png", 12}, {u"13.png", 13}, {u"14.png", 13}, {u"16.png", 14}, {u"17.png", 14},
        {u"20.png", 15}, {u"21.png", 15}, {u"23.png", 15}, {u"33.png", 16}, {u"34.png", 17}, {u"35.png", 18},
        {u"36.png", 18}, {u"38.png", 18}, {u"37.png", 19}, {u"39.png", 20}, {u"40.png", 21}, {u"43.png", 23},
        {u"41.png", 26}, {u"42.png", 28}, {u"44.png", 29}, {u"9.png", 0},   {u"11.png", 0},  {u"01.png", 0},
        {u"1.PNG", 0},   {u"", 0},
    };
    for (const auto& [icon, code] : cases)
        EXPECT_EQ(ProviderBConditionCode(icon), code) << std::string(icon.begin(), icon.end());
}

} // namespace
