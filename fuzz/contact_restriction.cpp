// Contact store restrictions come from other programs through the registry. Whatever the text, the
// parser must end without fault, and a restriction that parses must evaluate the same way twice.

#include "platform/services/pim/Restriction.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint8_t kWideMode = 1;

// The first byte chooses how the rest reads: as UTF-16 code units, or one character per byte so the
// fuzzer finds the grammar's punctuation quickly.
std::u16string Decode(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    if (size == 0)
        return text;
    if ((data[0] & 1) == kWideMode) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    } else {
        for (std::size_t i = 1; i < size; ++i)
            text.push_back(static_cast<char16_t>(data[i]));
    }
    return text;
}

std::u16string Value(std::u16string_view name) {
    if (name.size() % 3 == 0)
        return u"";
    return std::u16string(name) + u"\"x";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text = Decode(data, size);
    auto restriction = ce::Restriction::Parse(text);
    if (!restriction)
        return 0;
    if (restriction->PropertyNames().empty())
        std::abort(); // every well-formed restriction compares at least one property
    bool first = restriction->Matches(Value);
    if (restriction->Matches(Value) != first)
        std::abort();
    return 0;
}
