#pragma once
// The screen as PNG bytes in memory, for the viewer. Speed matters more than size here: the viewer
// fetches a picture after every change, so the encoder uses fast compression.

#include "platform/gdi/Surface.h"

#include <cstdint>
#include <vector>

namespace travona {

std::vector<std::uint8_t> EncodeScreenPng(const ce::Surface& surface);

} // namespace travona
