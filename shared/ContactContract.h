#pragma once
// What Facefetch and the Today item share: the request and reply message with its numbers, the
// registry value that carries each request's text, the hidden window's name and the picture file.

#include "platform/user/User.h"

namespace travona {

// Both directions use this message; requests and replies are told apart by the first parameter.
inline constexpr ce::UINT kContactPictureMessage = ce::WM_USER + 1983; // 3007

// Requests, from the Today item.
inline constexpr ce::WPARAM kContactRequestFetch = 0;
inline constexpr ce::WPARAM kContactRequestStore = 1;
// Replies, posted by Facefetch with a second parameter of 0.
inline constexpr ce::WPARAM kContactReplyFetched = 2;     // picture file written, its path in ContactParam
inline constexpr ce::WPARAM kContactReplyNoContact = 3;   // nothing matched, or no contact store
inline constexpr ce::WPARAM kContactReplyNoPicture = 4;   // the contact has no picture that decodes
inline constexpr ce::WPARAM kContactReplyStored = 5;      // picture stored, source file deleted
inline constexpr ce::WPARAM kContactReplyStoreFailed = 6; // nothing stored, source file kept
inline constexpr ce::LPARAM kContactReplyParam = 0;

// The request's text: a restriction before a fetch, the picture file's path after one, an image
// file's path before a store. Read with room for this many characters, terminator included.
inline constexpr const char16_t* kContactParamKey = u"Software\\Halvora\\Travona\\Lumidesk";
inline constexpr const char16_t* kContactParamValue = u"ContactParam";
inline constexpr ce::UINT kContactParamCapacity = 256;

// Facefetch's hidden window has this class and this title.
inline constexpr const char16_t* kFacefetchWindowName = u"HalvoraFacefetch";
inline constexpr const char16_t* kFacefetchExePath = u"\\Program Files\\Travona\\Facefetch.exe";

// The exported picture, below the program's folder.
inline constexpr const char16_t* kContactImageFolder = u"Contact Image\\";
inline constexpr const char16_t* kContactImageFile = u"temp.bmp";

} // namespace travona
