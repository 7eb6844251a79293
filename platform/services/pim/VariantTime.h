#pragma once
// Automation dates: days since 30 December 1899 as a double, the time of day as the fraction. Before
// that day the whole part counts back while the fraction still counts forward (-1.25 is 29 December
// 1899, 06:00), as the platform's conversion has it.

#include "platform/kernel/Types.h"

namespace ce {

using DATE = double;

// Both answer FALSE outside 1 January 100 to 31 December 9999 and for a time that is no date.
// Converting to a system time rounds to the nearest second; milliseconds are ignored going back.
int VariantTimeToSystemTime(DATE date, SYSTEMTIME* time);
int SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date);

} // namespace ce
