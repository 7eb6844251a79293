#pragma once
// One forecast period as a page reader leaves it for its file writer. The four texts mean different
// things for the two providers; each is kept no longer than its field on the phone allows.

#include "weather/WeatherData.h"

#include <array>
#include <cstdint>
#include <string>

namespace skyfetch {

struct ForecastPeriod {
    static constexpr std::size_t kText1Units = 256;
    static constexpr std::size_t kText2Units = 50;
    static constexpr std::size_t kText3Units = 50;
    static constexpr std::size_t kText4Units = 20;

    std::u16string text1;                           // provider A: period header; provider B: icon file name
    std::u16string text2;                           // provider A: sky picture; provider B: condition words
    std::u16string text3;                           // provider A: precipitation picture
    std::array<std::int32_t, kValueCount> values{}; // three pairs, each (second, first)
    std::u16string text4; // provider A: wind direction letters; provider B: period heading
    std::int32_t windLow = 0;
    std::int32_t windHigh = 0;

    std::int32_t& value(Value v) { return values[static_cast<std::size_t>(v)]; }
    std::int32_t value(Value v) const { return values[static_cast<std::size_t>(v)]; }
};

} // namespace skyfetch
