#pragma once
// The weather data file: one per city, a header and then one DayRecord per forecast day. The Today
// item draws its forecast from these bytes, so the layout below is fixed to the byte: little-endian
// 32-bit integers and UTF-16 texts, each zero-terminated inside a field of fixed size. The structures
// are the file's bytes exactly; any program may include this header to read or write the file.

#include "platform/kernel/Types.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace skyfetch {

inline constexpr std::size_t kConditionTextUnits = 50;
inline constexpr std::size_t kWindTextUnits = 10;
inline constexpr std::size_t kDateTextUnits = 50;
inline constexpr std::size_t kValueCount = 6;
inline constexpr std::size_t kSlotCount = 4;

// The condition codes run 0..29; 0 means that no picture is known.
inline constexpr std::int32_t kNoCondition = 0;

// The order of the slots inside a DayRecord.
enum class Slot : std::size_t { Night = 0, Morning = 1, Day = 2, Evening = 3 };

// The header's first part index numbers the parts differently from the slots: Evening 2, Day 3.
enum class FirstPart : std::int32_t { Night = 0, Morning = 1, Evening = 2, Day = 3 };

// Positions inside the six values of a slot (and of a forecast period): each pair is kept with the
// number after the cell's line break first.
enum class Value : std::size_t {
    Pair1Second = 0,
    Pair1First = 1,
    Pair2Second = 2,
    Pair2First = 3,
    Pair3Second = 4,
    Pair3First = 5
};

struct PartSlot {
    std::int32_t present = 0; // 1 holds a forecast; 0 is an empty slot, every byte zero
    std::int32_t conditionCode = 0;
    char16_t conditionText[kConditionTextUnits] = {};
    std::int32_t values[kValueCount] = {};
    char16_t windText[kWindTextUnits] = {};
    std::int32_t windLow = 0;
    std::int32_t windHigh = 0;

    std::int32_t& value(Value v) { return values[static_cast<std::size_t>(v)]; }
    std::int32_t value(Value v) const { return values[static_cast<std::size_t>(v)]; }
};

struct DayRecord {
    char16_t dateText[kDateTextUnits] = {};
    PartSlot slots[kSlotCount] = {};

    PartSlot& slot(Slot s) { return slots[static_cast<std::size_t>(s)]; }
    const PartSlot& slot(Slot s) const { return slots[static_cast<std::size_t>(s)]; }
};

struct WeatherFileHeader {
    ce::SYSTEMTIME writeTime;
    std::int32_t dayCount = 0;
    std::int32_t firstPartIndex = 0;
};

static_assert(std::endian::native == std::endian::little, "the file is little-endian, as the phone is");
static_assert(sizeof(ce::SYSTEMTIME) == 16);
static_assert(sizeof(PartSlot) == 160 && std::is_trivially_copyable_v<PartSlot>);
static_assert(offsetof(PartSlot, conditionCode) == 4 && offsetof(PartSlot, conditionText) == 8);
static_assert(offsetof(PartSlot, values) == 108 && offsetof(PartSlot, windText) == 132);
static_assert(offsetof(PartSlot, windLow) == 152 && offsetof(PartSlot, windHigh) == 156);
static_assert(sizeof(DayRecord) == 740 && std::is_trivially_copyable_v<DayRecord>);
static_assert(offsetof(DayRecord, slots) == 100);
static_assert(sizeof(WeatherFileHeader) == 24 && std::is_trivially_copyable_v<WeatherFileHeader>);
static_assert(offsetof(WeatherFileHeader, dayCount) == 16 &&
              offsetof(WeatherFileHeader, firstPartIndex) == 20);

// No writer makes more days than it has forecast periods (33), so a header that claims more is not
// believed beyond that; it would otherwise make a reader allocate whatever a damaged file says.
inline constexpr std::int32_t kMaxDayRecords = 33;

struct WeatherFile {
    WeatherFileHeader header;
    std::vector<DayRecord> days;
};

// Puts a text into a fixed field, cut so that it and its terminator fit; the rest of the field is zero.
template <std::size_t N> void SetFieldText(char16_t (&field)[N], std::u16string_view text) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy_n(text.begin(), n, field);
}

// The text of a fixed field, up to its terminator (or the whole field when a damaged file has none).
template <std::size_t N> std::u16string_view FieldText(const char16_t (&field)[N]) {
    const auto* end = std::find(std::begin(field), std::end(field), u'\0');
    return std::u16string_view(field, static_cast<std::size_t>(end - field));
}

// The file's bytes: the header with the day count of `file.days`, then the records.
inline std::vector<std::uint8_t> EncodeWeatherFile(const WeatherFile& file) {
    WeatherFileHeader header = file.header;
    header.dayCount = static_cast<std::int32_t>(file.days.size());
    std::vector<std::uint8_t> bytes(sizeof(WeatherFileHeader) + file.days.size() * sizeof(DayRecord));
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!file.days.empty())
        std::memcpy(bytes.data() + sizeof header, file.days.data(), file.days.size() * sizeof(DayRecord));
    return bytes;
}

// Reads as far as the bytes go: a header cut short reads as zero where it is missing, and records
// that the header claims but the bytes lack are empty.
inline WeatherFile DecodeWeatherFile(std::span<const std::uint8_t> bytes) {
    WeatherFile file;
    if (!bytes.empty())
        std::memcpy(&file.header, bytes.data(), std::min(bytes.size(), sizeof(WeatherFileHeader)));
    const std::int32_t claimed = std::clamp(file.header.dayCount, std::int32_t{0}, kMaxDayRecords);
    file.days.resize(static_cast<std::size_t>(claimed));
    if (bytes.size() > sizeof(WeatherFileHeader)) {
        const std::size_t available = bytes.size() - sizeof(WeatherFileHeader);
        const std::size_t n = std::min(available, file.days.size() * sizeof(DayRecord));
        if (n > 0)
            std::memcpy(static_cast<void*>(file.days.data()), bytes.data() + sizeof(WeatherFileHeader), n);
    }
    return file;
}

} // namespace skyfetch
