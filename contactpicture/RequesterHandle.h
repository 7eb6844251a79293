#pragma once
// The Today item passes its window handle on the command line as a signed decimal number.

#include "platform/kernel/Types.h"

#include <string_view>

namespace facefetch {

// Leading blanks and one sign are allowed and the number ends at the first non-digit; a number out
// of range stops at the limit of a 32-bit signed value. An empty or non-numeric line gives 0.
ce::HWND ParseRequesterHandle(std::u16string_view commandLine);

} // namespace facefetch
