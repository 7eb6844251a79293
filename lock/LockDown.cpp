/*
 * Gives a window the whole screen by hiding the shell's bars, and captures or releases a set of
 * hardware keys for it. The taskbar and menu bar are looked up at each call, so no handle is kept.
 * Capturing and releasing share one loop and must be paired by the caller with the same window.
 */
#include "lock/LockDown.h"

#include "platform/services/gx/GameInput.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/Module.h"
#include "platform/user/User.h"

namespace lockveil {

namespace {

constexpr const char16_t* kTaskbarClass = u"HHTaskBar";
constexpr const char16_t* kTaskbarTitle = u"";
constexpr const char16_t* kCoreLibrary = u"coredll.dll";
constexpr const char16_t* kUnregisterFunc1 = u"UnregisterFunc1";

void HideMenuBar(ce::HWND window) {
    if (const ce::HWND menuBar = ce::SHFindMenuBar(window))
        ce::ShowWindow(menuBar, ce::SW_HIDE);
}

// "coredll.dll", loaded for one capture or release.
class CoreLibrary {
public:
    CoreLibrary() : m_module(ce::LoadLibrary(kCoreLibrary)) {}
    ~CoreLibrary() {
        if (m_module)
            ce::FreeLibrary(m_module);
    }
    CoreLibrary(const CoreLibrary&) = delete;
    CoreLibrary& operator=(const CoreLibrary&) = delete;
    // Null when the library or the export is not found. The pointer is valid only while this
    // object keeps the library loaded.
    ce::UnregisterFunc1Proc UnregisterFunc1() const {
        return m_module
                   ? reinterpret_cast<ce::UnregisterFunc1Proc>(ce::GetProcAddress(m_module, kUnregisterFunc1))
                   : nullptr;
    }

private:
    ce::HMODULE m_module;
};

} // namespace

void GoFullScreen(ce::HWND window) {
    ce::SHFullScreen(window, ce::SHFS_HIDESTARTICON);
    ce::SHFullScreen(window, ce::SHFS_HIDETASKBAR);
    ce::SHFullScreen(window, ce::SHFS_HIDESIPBUTTON);
    HideMenuBar(window);
    ShowTaskbar(false);
    // The screen size is read at the call, so a change of orientation needs another call.
    ce::MoveWindow(window, 0, 0, ce::GetSystemMetrics(ce::SM_CXSCREEN), ce::GetSystemMetrics(ce::SM_CYSCREEN),
                   ce::TRUE);
}

void HideShellOnActivation(ce::HWND window) {
    HideMenuBar(window);
    ce::SHFullScreen(window, kActivationFullScreen);
}

void ShowTaskbar(bool visible) {
    if (const ce::HWND taskbar = ce::FindWindow(kTaskbarClass, kTaskbarTitle))
        ce::ShowWindow(taskbar, visible ? ce::SW_SHOWNA : ce::SW_HIDE);
}

void CaptureKeys(ce::HWND window, bool capture) {
    const CoreLibrary core;
    const ce::UnregisterFunc1Proc unregisterFunc1 = core.UnregisterFunc1();
    if (capture)
        ce::GXOpenInput();
    else
        ce::GXCloseInput();
    for (const ce::UINT key : kCapturedKeys) {
        if (capture) {
            // Any earlier registration is dropped first, since RegisterHotKey fails for a
            // combination that is already taken. Without the export this step is skipped and
            // registration is still tried.
            if (unregisterFunc1)
                unregisterFunc1(ce::MOD_WIN, key);
            ce::SendMessage(window, kKeyCaptureMessage, key, kKeyCapturedParam);
            // The key code doubles as the hot key's identifier, so release needs only the window
            // and the key.
            ce::RegisterHotKey(window, static_cast<int>(key), ce::MOD_WIN, key);
        } else {
            ce::SendMessage(window, kKeyCaptureMessage, key, kKeyReleasedParam);
            ce::UnregisterHotKey(window, static_cast<int>(key));
        }
    }
}

} // namespace lockveil
