#pragma once
// The text properties that each default folder's items have, by the names the object model and
// restrictions use.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ce {

inline constexpr std::u16string_view kPropFileAs = u"FileAs";
inline constexpr std::u16string_view kPropFirstName = u"FirstName";
inline constexpr std::u16string_view kPropLastName = u"LastName";
inline constexpr std::u16string_view kPropMobileTelephoneNumber = u"MobileTelephoneNumber";
inline constexpr std::u16string_view kPropEmail1Address = u"Email1Address";
inline constexpr std::u16string_view kPropSubject = u"Subject";
inline constexpr std::u16string_view kPropStart = u"Start"; // an automation date, not a text

inline constexpr std::array<std::u16string_view, 5> kContactTextProperties = {
    kPropFileAs, kPropFirstName, kPropLastName, kPropMobileTelephoneNumber, kPropEmail1Address};
inline constexpr std::array<std::u16string_view, 1> kAppointmentTextProperties = {kPropSubject};

// The folder's own spelling of a text property named in any letter case; null when its items have
// no such text.
std::optional<std::u16string_view> FindTextProperty(int folder, std::u16string_view name);

} // namespace ce
