#pragma once
// What the weather programs share with each other, with the lock screen and with the Today item:
// the update message and its numbers, the file and folder names in the installation folder, and the
// registry values that the Today item's side writes and the suite reads.

#include "platform/user/User.h"

namespace travona {

// Skyfetch tells the Today item how an update went with this message, always sent, never posted.
inline constexpr ce::UINT kWeatherUpdateMessage = ce::WM_USER + 400;
// (99, 99) opens an "All" run, (-1, -1) closes it.
inline constexpr ce::LPARAM kUpdateStartedParam = 99;
inline constexpr ce::LPARAM kUpdateEndedParam = -1;
// A single-city reply carries the reply slot plus one of these, or -1 outside the slots.
inline constexpr int kReplyWrittenBase = 500;
inline constexpr int kReplyFailedBase = 300;
inline constexpr int kReplySlotFirst = 0;
inline constexpr int kReplySlotLast = 5;
inline constexpr ce::LPARAM kReplyNoSlot = -1;

// The argument that updates every favourite city.
inline constexpr const char16_t* kUpdateAllArgument = u"All";

// Program files, in the installation folder.
inline constexpr const char16_t* kSkyfetchExe = u"Skyfetch.exe";
inline constexpr const char16_t* kChimecartExe = u"Chimecart.exe";

// Files that Skyfetch reads and leaves beside its executable.
inline constexpr const char16_t* kFavouriteCitiesFile = u"fav_cities.dat";
inline constexpr const char16_t* kWeatherFolder = u"weather";
inline constexpr const char16_t* kWeatherFileExtension = u".dat";

// Settings of the Today item's side, which no program of the suite writes.
inline constexpr const char16_t* kLumideskKey = u"Software\\Halvora\\Travona\\Lumidesk";
inline constexpr const char16_t* kPathResValue = u"PathRes";
inline constexpr const char16_t* kValueUpdateAutoValue = u"ValueUpdateAuto";

// The weather summary that the lock screen shows; kept by a component outside the suite.
inline constexpr const char16_t* kLumideskWeatherKey = u"Software\\Halvora\\Travona\\Lumidesk\\Weather";
inline constexpr const char16_t* kIdIconValue = u"IdIcon";
inline constexpr const char16_t* kMinValue = u"Min";
inline constexpr const char16_t* kMaxValue = u"Max";

// Skyfetch's own settings: where it probes the network and where provider A's pages live.
inline constexpr const char16_t* kSkyfetchKey = u"Software\\Halvora\\Travona\\Skyfetch";
inline constexpr const char16_t* kSiteRootAValue = u"SiteRootA";
inline constexpr const char16_t* kSiteRootBValue = u"SiteRootB";
inline constexpr const char16_t* kPageHostAValue = u"PageHostA";
inline constexpr const char16_t* kImagePrefixAValue = u"ImagePrefixA";

} // namespace travona
