#pragma once
// The names of the platform's own window messages, as a developer reads them in a message log.

#include "platform/kernel/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace travona {

// "WM_PAINT" for the platform's messages; a private message is its number, "0x0401".
std::string MessageName(ce::UINT message);
// The message a name or number stands for ("WM_PAINT", "wm_paint", "15", "0x000F").
std::optional<ce::UINT> MessageByName(std::string_view text);

} // namespace travona
