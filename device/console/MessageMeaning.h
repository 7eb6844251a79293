#pragma once
// What a line of the stand-ins' log means, in words: `lumidesk 1131 1 0` is Profilix saying that it
// applied a profile. The numbers come from the contracts the suite and its partners share, so the
// words follow them.

#include <string>
#include <string_view>

namespace travona {

// The meaning of one `messages` line ("RECEIVER MSG WPARAM LPARAM"), or empty for a message no
// contract describes.
std::string MessageMeaning(std::string_view line);

} // namespace travona
