/*
 * Supplies the code behind the phone's applet libraries from constant tables. Each library has a
 * small entry function that passes its own table to the shared Answer, and an export list through
 * which that function is found by name. RegisterAppletLibraries ties the export lists to library
 * names on a device. A caller sends CPL_INIT, asks for the count, then inquires by index; the row
 * in a table is the applet's number.
 */
#include "device/stock/AppletLibraries.h"

#include "platform/shell/ControlPanel.h"
#include "platform/user/LibraryImages.h"
#include "platform/user/Resources.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace travona::stock {

namespace {

struct Applet {
    std::u16string_view name;
    std::u16string_view info;
    ce::IconTemplate icon;
};

constexpr ce::COLORREF kInk = ce::RGB(0xFF, 0xFF, 0xFF);

constexpr std::array kMainApplets = {
    Applet{u"Owner Information", u"Your name and phone number", {0, ce::RGB(0x3A, 0x7D, 0x44), kInk, u"O"}},
    Applet{u"Power", u"Battery and backlight", {0, ce::RGB(0xB0, 0x70, 0x20), kInk, u"P"}},
};
// The row order is part of the interface, because a command line names an applet by its index.
constexpr std::array kSoundApplets = {
    Applet{u"Sounds & Notifications", u"Ring tones and reminders", {0, ce::RGB(0x6A, 0x3D, 0x9A), kInk, u"S"}},
};
// Rows 0 and 1 share a name but remain separate applets; callers can tell them apart only by
// index.
constexpr std::array kConnectApplets = {
    Applet{u"Connections", u"Modem and network settings", {0, ce::RGB(0x1F, 0x6F, 0xA8), kInk, u"C"}},
    Applet{u"Connections", u"Modem and network settings", {0, ce::RGB(0x1F, 0x6F, 0xA8), kInk, u"C"}},
    Applet{u"Network Cards", u"Network adapters", {0, ce::RGB(0x2F, 0x4F, 0x78), kInk, u"N"}},
};
// The nameless row still takes number 0, so About is applet 1.
constexpr std::array kAboutApplets = {
    Applet{u"", u"", {0, ce::RGB(0x80, 0x80, 0x80), kInk, u"?"}},
    Applet{u"About", u"The phone's version", {0, ce::RGB(0x50, 0x58, 0x68), kInk, u"i"}},
};

// Cuts text that is too long and always ends it with a zero: into an array of 4, "Power" becomes
// "Pow".
template <std::size_t N> void CopyText(std::u16string_view text, ce::WCHAR (&to)[N]) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), n, to);
    to[n] = 0;
}

// What every applet library of the phone answers, given its applets.
ce::LONG Answer(std::span<const Applet> applets, ce::UINT message, ce::LPARAM lParam1, ce::LPARAM lParam2) {
    const bool valid = lParam1 >= 0 && static_cast<std::size_t>(lParam1) < applets.size();
    switch (message) {
    case ce::CPL_INIT:
        return 1;
    case ce::CPL_GETCOUNT:
        return static_cast<ce::LONG>(applets.size());
    case ce::CPL_NEWINQUIRE: {
        // For CPL_NEWINQUIRE the second parameter carries the address of the caller's structure.
        // With a bad index or a null address nothing is written.
        auto* info = reinterpret_cast<ce::NEWCPLINFO*>(lParam2);
        if (!valid || !info)
            return 1;
        const Applet& applet = applets[static_cast<std::size_t>(lParam1)];
        info->dwSize = sizeof(ce::NEWCPLINFO);
        // lData is the value that the caller hands back with CPL_DBLCLK and CPL_STOP.
        info->lData = static_cast<ce::LONG>(lParam1);
        // A new icon is made for each inquiry, and the caller has to destroy it.
        info->hIcon = ce::CreateIconFromTemplate(applet.icon, ce::LargeIconSize());
        CopyText(applet.name, info->szName);
        CopyText(applet.info, info->szInfo);
        return 0;
    }
    case ce::CPL_DBLCLK:
        return valid ? 0 : 1;
    case ce::CPL_STOP:
    case ce::CPL_EXIT:
        return 0;
    default:
        return 0;
    }
}

// The entry call does not say which library is meant, so each one needs its own function bound to
// its table. The signature must match ce::APPLET_PROC, to which callers cast the exported address
// back.
ce::LONG MainApplet(ce::HWND, ce::UINT m, ce::LPARAM a, ce::LPARAM b) { return Answer(kMainApplets, m, a, b); }
ce::LONG SoundApplet(ce::HWND, ce::UINT m, ce::LPARAM a, ce::LPARAM b) { return Answer(kSoundApplets, m, a, b); }
ce::LONG ConnectApplet(ce::HWND, ce::UINT m, ce::LPARAM a, ce::LPARAM b) { return Answer(kConnectApplets, m, a, b); }
ce::LONG AboutApplet(ce::HWND, ce::UINT m, ce::LPARAM a, ce::LPARAM b) { return Answer(kAboutApplets, m, a, b); }

const std::array kMainExports = {ce::LibraryExport{ce::kAppletEntryName, reinterpret_cast<ce::FARPROC>(&MainApplet)}};
const std::array kSoundExports = {ce::LibraryExport{ce::kAppletEntryName, reinterpret_cast<ce::FARPROC>(&SoundApplet)}};
const std::array kConnectExports = {
    ce::LibraryExport{ce::kAppletEntryName, reinterpret_cast<ce::FARPROC>(&ConnectApplet)}};
const std::array kAboutExports = {ce::LibraryExport{ce::kAppletEntryName, reinterpret_cast<ce::FARPROC>(&AboutApplet)}};

} // namespace

void RegisterAppletLibraries(ce::Device& device) {
    ce::RegisterLibraryImage(device, u"cplmain", ce::LibraryImage{kMainExports});
    ce::RegisterLibraryImage(device, u"sounds", ce::LibraryImage{kSoundExports});
    ce::RegisterLibraryImage(device, u"connect", ce::LibraryImage{kConnectExports});
    ce::RegisterLibraryImage(device, u"about", ce::LibraryImage{kAboutExports});
}

} // namespace travona::stock
