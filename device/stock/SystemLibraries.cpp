/*
 * Holds three constant icon tables and registers each with the device as a library image that
 * carries nothing but icons. An icon is described by its resource id, two colours and a short text
 * instead of picture data, so a new one needs just a table row and an id.
 */
#include "device/stock/SystemLibraries.h"

#include "platform/user/LibraryImages.h"
#include "platform/user/Resources.h"

#include <array>

namespace travona::stock {

namespace {

constexpr ce::COLORREF kInk = ce::RGB(0xFF, 0xFF, 0xFF);

constexpr std::array kOutlookIcons = {
    ce::IconTemplate{kContactsIconId, ce::RGB(0xC0, 0x50, 0x30), kInk, u"C"},
    ce::IconTemplate{kTasksIconId, ce::RGB(0x30, 0x90, 0x50), kInk, u"T"},
    ce::IconTemplate{kCalendarIconId, ce::RGB(0x30, 0x60, 0xB0), kInk, u"31"},
};

constexpr std::array kPhoneIcons = {
    ce::IconTemplate{1, ce::RGB(0x20, 0x80, 0x40), kInk, u"P"},
};

// The shell's own pictures: the programs on the stock hardware buttons, and the icon that stands for
// a program with none of its own.
constexpr std::array kShellIcons = {
    ce::IconTemplate{kShellMessagingIconId, ce::RGB(0xD0, 0x80, 0x20), kInk, u"M"},
    ce::IconTemplate{kShellBrowserIconId, ce::RGB(0x20, 0x70, 0xC0), kInk, u"e"},
    ce::IconTemplate{kShellMediaIconId, ce::RGB(0x60, 0x40, 0xA0), kInk, u"W"},
    ce::IconTemplate{kShellProgramIconId, ce::RGB(0x70, 0x78, 0x88), kInk, u""},
};

} // namespace

// The empty braces leave the other parts of each image blank. The tables have static storage, so
// they stay valid after this function returns.
void RegisterSystemLibraries(ce::Device& device) {
    ce::RegisterLibraryImage(device, u"outres", ce::LibraryImage{{}, ce::ResourceTable{{}, {}, kOutlookIcons}});
    ce::RegisterLibraryImage(device, u"shellres", ce::LibraryImage{{}, ce::ResourceTable{{}, {}, kShellIcons}});
    ce::RegisterLibraryImage(device, u"phone", ce::LibraryImage{{}, ce::ResourceTable{{}, {}, kPhoneIcons}});
}

} // namespace travona::stock
