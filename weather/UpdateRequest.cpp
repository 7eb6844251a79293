/*
 * Cuts the command line at each "#" from left to right and returns as soon as a needed separator
 * is missing. Fields read up to then are kept and the rest stay at their defaults, so "1#page"
 * gives provider 1 with an empty address and key.
 */
#include "weather/UpdateRequest.h"

#include "platform/kernel/Strings.h"
#include "shared/WeatherContract.h"
#include "weather/Text.h"

namespace skyfetch {

namespace {
constexpr char16_t kFieldSeparator = u'#';
constexpr auto npos = std::u16string_view::npos;
} // namespace

UpdateRequest UpdateRequest::Parse(std::u16string_view commandLine) {
    UpdateRequest request;
    const std::u16string_view text = TrimBlanks(commandLine);
    const std::size_t a = text.find(kFieldSeparator);
    if (a == npos) {
        request.cityKey = text;
        if (ce::EqualIgnoringCase(text, travona::kUpdateAllArgument)) {
            request.all = true;
            request.mode = kModeAll;
        }
        return request;
    }
    request.provider = ReadInteger(text.substr(0, a));
    const std::size_t b = text.find(kFieldSeparator, a + 1);
    if (b == npos)
        return request;
    request.pageAddress = text.substr(a + 1, b - a - 1);
    // The city key counts only with a "#" after it.
    const std::size_t c = text.find(kFieldSeparator, b + 1);
    if (c == npos)
        return request;
    request.cityKey = text.substr(b + 1, c - b - 1);
    const std::u16string_view rest = text.substr(c + 1);
    const std::size_t d = rest.find(kFieldSeparator);
    // Without a "#" after the mode, or with nothing before it, mode stays kModeNoReply and the
    // slot 0, as for "1#page#key##7".
    if (d == npos || d == 0)
        return request;
    request.mode = ReadInteger(rest.substr(0, d));
    request.replySlot = ReadInteger(rest.substr(d + 1));
    return request;
}

} // namespace skyfetch
