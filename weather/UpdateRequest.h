#pragma once
// What one Skyfetch start is asked to update, read from its command line:
//   All                                   every favourite city
//   key                                   one city of provider A, no reply
//   provider#page address#key#mode#slot   one city, replied to with (mode, slot + 500 or + 300)

#include <cstdint>
#include <string>
#include <string_view>

namespace skyfetch {

inline constexpr std::int32_t kModeAll = -1;
inline constexpr std::int32_t kModeNoReply = -2;
// Modes 0..5 are answered with the reply slot's numbers; higher modes with -1.
inline constexpr std::int32_t kModeFirstWithSlot = 0;
inline constexpr std::int32_t kModeLastWithSlot = 5;

struct UpdateRequest {
    std::int32_t mode = kModeNoReply; // the final reply's wParam; -1 for an "All" run
    std::int32_t replySlot = 0;       // the final reply's lParam is built from it
    std::int32_t provider = 0;        // 1 is provider B; every other value is provider A
    std::u16string pageAddress;
    std::u16string cityKey;
    bool all = false;

    static UpdateRequest Parse(std::u16string_view commandLine);
};

} // namespace skyfetch
