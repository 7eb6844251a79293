#pragma once
// The class library's application object: start-up with the single-instance check, the message loop
// and the end. A program derives from it, makes one in its entry and calls Run.

#include "platform/kernel/Types.h"
#include "platform/ui/Wnd.h"

#include <memory>
#include <string>

namespace ce::ui {

class CWinApp {
public:
    CWinApp() = default;
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The entry: InitInstance, then the loop while it succeeded, then ExitInstance.
    int Run();

    // The registry key under HKEY_CURRENT_USER "Software\" that the framework would keep its own
    // profile settings in. The suite's programs store nothing there.
    void SetRegistryKey(const std::u16string& key) { m_registryKey = key; }
    const std::u16string& registry_key() const { return m_registryKey; }

    CWnd* main_window() const { return m_mainWindow.get(); }

protected:
    virtual bool InitInstance() = 0;
    virtual int ExitInstance() { return m_exitCode; }

    // Admits one instance per executable: a named mutex derived from the image path says whether
    // another runs; if one does, its top-level window is looked for up to 40 times, 250 ms apart,
    // brought to the foreground, and false is returned so this instance ends.
    bool AdmitSingleInstance();

    std::unique_ptr<CWnd> m_mainWindow;

private:
    static constexpr int kInstanceLooks = 40;
    static constexpr DWORD kInstanceLookPeriod = 250;

    std::u16string m_registryKey;
    HANDLE m_instanceMutex;
    int m_exitCode = 0;
};

} // namespace ce::ui
