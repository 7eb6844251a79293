/*
 * Carries out shell requests on the current device: it records full-screen flags per window,
 * starts executables directly or through shortcuts, and turns registry changes into posted window
 * messages. SHFullScreen merges flags into a per-device map and ShellFullScreenState reads them
 * back, both under the same lock. ShellExecuteEx resolves a shortcut first, insists on an .exe,
 * and only then creates the process. A registry watch is owned by the kernel object behind its
 * notification handle, so closing that handle is how a program ends it.
 */
#include "platform/shell/ShellApi.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/Kernel.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shortcut.h"
#include "platform/user/User.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace ce {

namespace {

// The shell's per-device memory of full-screen requests.
class ShellState final : public DeviceService {
public:
    explicit ShellState(Device&) {}
    std::mutex lock;
    // Keyed by the window handle's value; a window that never asked has no entry and reads as 0.
    std::map<std::uint32_t, DWORD> full_screen;
};

// Ties a registry watch to a kernel object: the destructor removes the watch. The registry is held
// by reference, so it must outlive this object.
class RegistryNotification final : public KernelObject {
public:
    RegistryNotification(Registry& registry, RegistryWatchId id) : m_registry(registry), m_id(id) {}
    ~RegistryNotification() override { m_registry.Unwatch(m_id); }

private:
    Registry& m_registry;
    RegistryWatchId m_id;
};

bool EndsWith(std::u16string_view s, std::u16string_view suffix) {
    return s.size() >= suffix.size() && FileSystem::NamesEqual(s.substr(s.size() - suffix.size()), suffix);
}

} // namespace

BOOL SHFullScreen(HWND hwnd, DWORD state) {
    if (!IsWindow(hwnd))
        return FALSE;
    auto& shell = CurrentDevice().service<ShellState>();
    std::lock_guard guard(shell.lock);
    // The first request of a window creates its entry as 0. Pairs that `state` does not mention
    // keep their earlier bits.
    DWORD& current = shell.full_screen[hwnd.value];
    // Each hide flag clears its show flag and the other way round.
    for (auto [show, hide] : {std::pair{SHFS_SHOWTASKBAR, SHFS_HIDETASKBAR}, std::pair{SHFS_SHOWSIPBUTTON, SHFS_HIDESIPBUTTON},
                              std::pair{SHFS_SHOWSTARTICON, SHFS_HIDESTARTICON}}) {
        // Show is applied before hide, so hide wins when both are given: 0x0003 first sets 0x0001,
        // then leaves 0x0002.
        if (state & show)
            current = (current & ~hide) | show;
        if (state & hide)
            current = (current & ~show) | hide;
    }
    return TRUE;
}

DWORD ShellFullScreenState(HWND hwnd) {
    auto& shell = CurrentDevice().service<ShellState>();
    std::lock_guard guard(shell.lock);
    auto it = shell.full_screen.find(hwnd.value);
    return it == shell.full_screen.end() ? 0 : it->second;
}

HWND SHFindMenuBar(HWND hwnd) {
    // Menu bars are top-level windows tied to their window by ownership, not parentage, hence the
    // walk over the desktop's children.
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
        char16_t name[32] = {};
        GetClassName(top, name, 32);
        if (std::u16string_view(name) == kMenuBarClass && GetWindow(top, GW_OWNER) == hwnd)
            return top;
    }
    return HWND{};
}

BOOL SHInitExtraControls() { return TRUE; }

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
    if (!info || !info->lpFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Device& device = CurrentDevice();
    std::u16string file = info->lpFile;
    std::u16string parameters = info->lpParameters ? info->lpParameters : u"";
    // Only one shortcut is followed: a target that is itself a .lnk fails the .exe test below.
    if (EndsWith(file, u".lnk")) {
        auto host = device.files().Resolve(file, FileSystem::ResolveMode::MustExist);
        std::optional<Shortcut> shortcut;
        if (host) {
            std::ifstream in(*host, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            shortcut = ParseShortcut(text.str());
        }
        // Empty both when the file cannot be resolved and when its text does not parse; the caller
        // gets the same error for either.
        if (!shortcut) {
            info->hInstApp = HINSTANCE{static_cast<std::uint32_t>(SE_ERR_FNF)};
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        file = shortcut->target;
        // The caller's parameters replace the shortcut's own arguments; the two are never joined.
        if (parameters.empty())
            parameters = shortcut->arguments;
    }
    if (!EndsWith(file, u".exe")) {
        info->hInstApp = HINSTANCE{static_cast<std::uint32_t>(SE_ERR_NOASSOC)};
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    PROCESS_INFORMATION pi;
    if (!CreateProcess(file.c_str(), parameters.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi)) {
        info->hInstApp = HINSTANCE{static_cast<std::uint32_t>(SE_ERR_FNF)};
        return FALSE;
    }
    // The thread handle is not passed on, so it is closed here. The process handle goes to the
    // caller, who must then close it, only when the mask asks for it.
    CloseHandle(pi.hThread);
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS)
        info->hProcess = pi.hProcess;
    else
        CloseHandle(pi.hProcess);
    // By the ShellExecute convention a value above 32 means success; the error codes set above
    // stay below that.
    info->hInstApp = HINSTANCE{33};
    return TRUE;
}

LONG RegistryNotifyWindow(HKEY root, LPCWSTR subKey, LPCWSTR valueName, HWND hwnd, UINT message, DWORD userData,
                          const NOTIFICATIONCONDITION*, HREGNOTIFY* notification) {
    if (!notification || !IsWindow(hwnd))
        return ERROR_INVALID_PARAMETER;
    Device& device = CurrentDevice();
    auto& registry = device.service<Registry>();
    // The callback captures by value because it runs after this function has returned. It posts
    // instead of sending, so whoever changes the value does not wait for the window.
    const RegistryWatchId id = registry.Watch(root, subKey ? subKey : u"", valueName ? valueName : u"",
                                              [hwnd, message, userData] { PostMessage(hwnd, message, userData, 0); });
    if (!id)
        return ERROR_INVALID_HANDLE;
    *notification = device.AddHandle(std::make_shared<RegistryNotification>(registry, id));
    return ERROR_SUCCESS;
}

LONG RegistryCloseNotification(HREGNOTIFY notification) {
    // Nothing is unwatched explicitly here; that is left to the destructor of
    // RegistryNotification.
    return CloseHandle(notification) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

} // namespace ce
