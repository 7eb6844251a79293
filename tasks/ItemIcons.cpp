/*
 * Finds icons for grid items by two routes: a name gives an icon handle, from a fixed resource
 * table or else from the shell, and an applet target gives a finished image obtained by asking the
 * applet's library. Libraries are held by a scoped owner, so every return path frees them.
 * Failures give an empty result.
 */
#include "tasks/ItemIcons.h"

#include "tasks/AppletTarget.h"

#include "platform/shell/ControlPanel.h"
#include "platform/shell/ShellFileInfo.h"
#include "platform/user/Module.h"
#include "platform/user/Resources.h"

#include <array>

namespace taskwarden {

namespace {

constexpr const char16_t* kContactIcons = u"\\windows\\outres.dll";

struct StoreIcon {
    std::u16string_view name;
    ce::WORD id;
};
constexpr std::array kStoreIcons = {StoreIcon{u"Contact", 10000}, StoreIcon{u"Tasks", 10001},
                                    StoreIcon{u"Calendar", 10002}};

// A loaded library that is freed with its scope.
class Library {
public:
    explicit Library(const char16_t* name) : m_module(ce::LoadLibrary(name)) {}
    ~Library() {
        if (m_module)
            ce::FreeLibrary(m_module);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ce::HMODULE module() const { return m_module; }

private:
    ce::HMODULE m_module;
};

} // namespace

ce::HICON ResolveItemIcon(const std::u16string& name, ShellIcon size) {
    for (const StoreIcon& icon : kStoreIcons) {
        if (icon.name == name) {
            const Library library(kContactIcons);
            return library.module() ? ce::LoadIcon(library.module(), ce::MAKEINTRESOURCE(icon.id)) : ce::HICON{};
        }
    }
    ce::SHFILEINFO info;
    const ce::UINT flags = ce::SHGFI_ICON | (size == ShellIcon::Large ? ce::SHGFI_LARGEICON : ce::SHGFI_SMALLICON);
    // A zero return means that info was not filled in, so its icon handle must not be read.
    if (!ce::SHGetFileInfo(name.c_str(), 0, &info, sizeof info, flags))
        return {};
    return info.hIcon;
}

IconImage AppletIcon(std::u16string_view appletTarget, ce::HWND window, int size, ce::HDC screen) {
    const auto applet = AppletTarget::Parse(appletTarget);
    if (!applet)
        return {};
    // The returned image is built before this object's destructor runs, which gives the order that
    // the icon needs.
    const Library library(applet->library.c_str());
    if (!library.module())
        return {};
    const auto entry = reinterpret_cast<ce::APPLET_PROC>(ce::GetProcAddress(library.module(), ce::kAppletEntryName));
    // An applet library answers CPL_INIT with zero when it refuses to start, and must then get no
    // further requests.
    if (!entry || entry(window, ce::CPL_INIT, 0, 0) == 0)
        return {};
    ce::NEWCPLINFO info;
    // One library can hold several applets; the index from the parsed target selects which one
    // describes itself.
    entry(window, ce::CPL_NEWINQUIRE, applet->index, reinterpret_cast<ce::LPARAM>(&info));
    // The icon belongs to the library: it is made into bitmaps before the library goes.
    return IconImage(info.hIcon, size, size, screen);
}

} // namespace taskwarden
