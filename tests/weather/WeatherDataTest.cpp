/*
 * Checks the binary layout of the weather data file from both sides. Encoded files are read back
 * byte by byte at fixed offsets, without the decoder, so an error shared by encoder and decoder
 * cannot hide. The decoder is then given files that are cut short, empty or headed by an
 * impossible day count.
 */
#include "weather/WeatherData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace skyfetch;

// Reads four bytes with the lowest first. The top byte is widened to unsigned before its shift, so
// a negative value does not shift into the sign bit of an int; at() throws when the offset runs
// past the end.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::int32_t>(bytes.at(offset) | bytes.at(offset + 1) << 8 |
                                     bytes.at(offset + 2) << 16 |
                                     static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24);
}

// Stops at the first zero unit or after `units`, so a field without a terminator cannot run into
// its neighbour.
std::u16string TextAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t units) {
    std::u16string text;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t c =
            static_cast<char16_t>(bytes.at(offset + 2 * i) | bytes.at(offset + 2 * i + 1) << 8);
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

TEST(WeatherData, EncodesEveryFieldAtItsOffset) {
    WeatherFile file;
    file.header.writeTime = ce::SYSTEMTIME{2009, 3, 6, 7, 10, 20, 30, 400};
    file.header.firstPartIndex = 2;
    DayRecord day;
    SetFieldText(day.dateText, u"Sat, 7 Mar, 2009");
    PartSlot& evening = day.slot(Slot::Evening);
    evening.present = 1;
    evening.conditionCode = 27;
    SetFieldText(evening.conditionText, u"Partly Cloudy And Rain");
    // Six different negative values show up both a swapped order and a lost sign.
    for (int i = 0; i < 6; ++i)
        evening.values[i] = -(i + 1);
    SetFieldText(evening.windText, u"SW");
    evening.windLow = 2;
    evening.windHigh = 4;
    // The filled day comes second, so its offsets also prove the size of the record before it.
    file.days = {DayRecord{}, day};

    const std::vector<std::uint8_t> bytes = EncodeWeatherFile(file);
    // The header is 16 bytes of time and two 4-byte numbers. A record is 100 bytes of date text
    // and four slots of 160: 100 + 4 * 160 = 740.
    ASSERT_EQ(bytes.size(), 24u + 2 * 740u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 2009);
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 3);
    EXPECT_EQ(bytes[14] | bytes[15] << 8, 400);
    EXPECT_EQ(Int32At(bytes, 16), 2); // the day count comes from the records
    EXPECT_EQ(Int32At(bytes, 20), 2);
    const std::size_t record = 24 + 740;
    EXPECT_EQ(TextAt(bytes, record, 50), u"Sat, 7 Mar, 2009");
    // 100 bytes of date text and three slots of 160 come first: 100 + 480 = 580.
    const std::size_t slot = record + 580; // Evening is the fourth slot
    EXPECT_EQ(Int32At(bytes, slot), 1);
    EXPECT_EQ(Int32At(bytes, slot + 4), 27);
    EXPECT_EQ(TextAt(bytes, slot + 8, 50), u"Partly Cloudy And Rain");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Int32At(bytes, slot + 108 + 4 * i), -(i + 1));
    EXPECT_EQ(TextAt(bytes, slot + 132, 10), u"SW");
    EXPECT_EQ(Int32At(bytes, slot + 152), 2);
    EXPECT_EQ(Int32At(bytes, slot + 156), 4);
    // The first record and the other slots are all zero.
    EXPECT_TRUE(std::all_of(bytes.begin() + 24, bytes.begin() + record, [](auto b) { return b == 0; }));
    EXPECT_TRUE(
        std::all_of(bytes.begin() + record + 100, bytes.begin() + slot, [](auto b) { return b == 0; }));
}

TEST(WeatherData, TextsAreCutToFitWithTheirTerminator) {
    PartSlot slot;
    // The field holds ten units, so nine of the thirteen characters stay and the tenth unit is the
    // terminator.
    SetFieldText(slot.windText, u"0123456789ABC");
    EXPECT_EQ(FieldText(slot.windText), u"012345678");
    EXPECT_EQ(slot.windText[9], u'\0');
}

TEST(WeatherData, AShortFileReadsAsFarAsItGoes) {
    WeatherFile file;
    file.header.firstPartIndex = 1;
    file.days.resize(3);
    SetFieldText(file.days[0].dateText, u"Mon");
    file.days[2].slots[0].present = 1;
    std::vector<std::uint8_t> bytes = EncodeWeatherFile(file);
    // Keeps the header, the whole first record and ten bytes of the second. The day count still
    // says 3, so three records come back and what was cut off reads as zero.
    bytes.resize(24 + 740 + 10);
    const WeatherFile read = DecodeWeatherFile(bytes);
    EXPECT_EQ(read.header.dayCount, 3);
    ASSERT_EQ(read.days.size(), 3u);
    EXPECT_EQ(FieldText(read.days[0].dateText), u"Mon");
    EXPECT_EQ(read.days[2].slots[0].present, 0);

    EXPECT_TRUE(DecodeWeatherFile({}).days.empty());
    // A header that claims more days than any writer makes is not believed.
    std::vector<std::uint8_t> huge(24, 0);
    // The day count at offset 16 becomes 0x7FFFFFFF, the largest positive value, and is cut to
    // kMaxDayRecords.
    huge[16] = 0xFF;
    huge[17] = 0xFF;
    huge[18] = 0xFF;
    huge[19] = 0x7F;
    EXPECT_EQ(DecodeWeatherFile(huge).days.size(), static_cast<std::size_t>(kMaxDayRecords));
    huge[19] = 0xFF; // negative
    EXPECT_TRUE(DecodeWeatherFile(huge).days.empty());
}

} // namespace
