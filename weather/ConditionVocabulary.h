#pragma once
// The words and codes of the weather conditions. Both providers end on one scale of condition codes
// (0..29), which picks the Today item's weather picture: provider A from its two picture names,
// provider B from its icon name.

#include <cstdint>
#include <string>
#include <string_view>

namespace skyfetch {

struct Condition {
    std::u16string text;
    std::int32_t code = 0;
};

// Provider A: the sky picture gives the words (and whether it is a night picture), the precipitation
// picture appends more, and the finished text gives the code.
Condition ProviderACondition(std::u16string_view skyPicture, std::u16string_view precipitationPicture);

// Provider B: the icon file name alone gives the code.
std::int32_t ProviderBConditionCode(std::u16string_view iconName);

} // namespace skyfetch
