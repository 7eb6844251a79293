#pragma once
// Where Skyfetch looks for its services, from HKEY_CURRENT_USER Software\Halvora\Travona\Skyfetch.
// A missing value means the real service's address.

#include <string>

namespace skyfetch {

struct SkyfetchSettings {
    static constexpr const char16_t* kDefaultSiteRootA = u"http://www.gismeteo.ru/";
    static constexpr const char16_t* kDefaultSiteRootB = u"http://www.accuweather.com/";
    static constexpr const char16_t* kDefaultPageHostA = u"http://www.gismeteo.ru";
    static constexpr const char16_t* kDefaultImagePrefixA = u"http://www.gismeteo.ru/images/";

    std::u16string siteRootA = kDefaultSiteRootA;       // probed before a provider A or "All" update
    std::u16string siteRootB = kDefaultSiteRootB;       // probed before a provider B update
    std::u16string pageHostA = kDefaultPageHostA;       // "/towns/..." follows it
    std::u16string imagePrefixA = kDefaultImagePrefixA; // the picture names follow it in the pages

    static SkyfetchSettings Read();
};

} // namespace skyfetch
