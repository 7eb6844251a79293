// How the console reads the words of a command as numbers.

#include "device/console/Console.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

TEST(ConsoleWords, NumbersAreDecimalOrHexadecimalWithOneSign) {
    const std::pair<std::string_view, std::optional<long long>> cases[] = {
        {"12", 12},
        {"-12", -12},
        {"0x1F", 31},
        {"-0x10", -16},
        {"9223372036854775807", 9223372036854775807LL},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1x", std::nullopt},
        {"--5", std::nullopt},
        {"0x-5", std::nullopt},
        {"-0x-5", std::nullopt},
        {"--9223372036854775808", std::nullopt}, // its negation would not fit
        {"-9223372036854775808", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(travona::ParseNumber(text), value) << text;
}

} // namespace
