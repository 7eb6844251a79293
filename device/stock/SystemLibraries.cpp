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

} // namespace

void RegisterSystemLibraries(ce::Device& device) {
    ce::RegisterLibraryImage(device, u"outres", ce::LibraryImage{{}, ce::ResourceTable{{}, {}, kOutlookIcons}});
    ce::RegisterLibraryImage(device, u"phone", ce::LibraryImage{{}, ce::ResourceTable{{}, {}, kPhoneIcons}});
}

} // namespace travona::stock
