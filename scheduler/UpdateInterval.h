#pragma once
// The intervals the user can choose between weather updates, and the time of the next start.

#include "platform/kernel/Types.h"

#include <cstdint>

namespace chimecart {

struct UpdateInterval {
    int days = 0;
    int hours = 0;
    int minutes = 0;

    std::int64_t seconds() const;

    // Index 0..8 of the user's choice; any other index is the first interval, ten minutes.
    static UpdateInterval OfIndex(std::uint32_t index);
};

// `now` plus the interval, on the calendar, in whole seconds: the milliseconds are 0 and the weekday
// is filled in.
ce::SYSTEMTIME StartTimeAfter(const ce::SYSTEMTIME& now, const UpdateInterval& interval);

} // namespace chimecart
