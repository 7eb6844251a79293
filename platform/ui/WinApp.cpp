/*
 * Takes a program from start-up to its exit code: Run calls InitInstance, pumps messages until the
 * quit message arrives and finishes with ExitInstance. AdmitSingleInstance, meant for a derived
 * class to call while starting, creates a named mutex and, if the name was taken, searches the
 * top-level windows for one whose process runs the same executable. The handle it stores is closed
 * by Run on both ways out.
 */
#include "platform/ui/WinApp.h"

#include "platform/kernel/Kernel.h"
#include "platform/kernel/Strings.h"
#include "platform/user/User.h"

#include <vector>

namespace ce::ui {

namespace {

std::u16string ModulePath() {
    char16_t path[260] = {};
    GetModuleFileName(HMODULE{}, path, 260);
    return path;
}

// A mutex name may not hold backslashes; the path's own characters make it unique per executable.
std::u16string InstanceMutexName(std::u16string path) {
    // Case is folded too, so \App\Run.exe and \app\run.exe give one name.
    for (auto& c : path) {
        if (c == u'\\')
            c = u'!';
        else
            c = FoldCase(c);
    }
    return u"TravonaInstance:" + path;
}

HWND FindInstanceWindow(const std::u16string& path) {
    std::vector<DWORD> peers;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID != GetCurrentProcessId())
            peers.push_back(entry.th32ProcessID);
    CloseToolhelp32Snapshot(snapshot);
    const std::u16string lowered = InstanceMutexName(path);
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(top, &owner);
        for (DWORD peer : peers) {
            if (peer != owner)
                continue;
            char16_t peerPath[260] = {};
            GetModuleFileName(HMODULE{peer}, peerPath, 260);
            if (InstanceMutexName(peerPath) == lowered)
                return top;
        }
    }
    return HWND{};
}

} // namespace

bool CWinApp::AdmitSingleInstance() {
    const std::u16string path = ModulePath();
    m_instanceMutex = CreateMutex(nullptr, FALSE, InstanceMutexName(path).c_str());
    // The error is read straight after CreateMutex, before another call can change it. A failed
    // creation also admits this instance.
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return true;
    // The other instance may own the name before it has a window, so the search repeats: 40 pauses
    // of 250 ms make about 10 seconds.
    for (int look = 0; look < kInstanceLooks; ++look) {
        if (HWND running = FindInstanceWindow(path)) {
            SetForegroundWindow(running);
            return false;
        }
        Sleep(kInstanceLookPeriod);
    }
    return true; // no window to bring forward: this instance starts after all
}

int CWinApp::Run() {
    if (!InitInstance()) {
        ExitInstance();
        if (m_instanceMutex)
            CloseHandle(m_instanceMutex);
        return 0;
    }
    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Stored before ExitInstance, whose default returns it.
    m_exitCode = static_cast<int>(msg.wParam);
    const int code = ExitInstance();
    // Closed after ExitInstance, so the name stays taken while this instance winds down.
    if (m_instanceMutex)
        CloseHandle(m_instanceMutex);
    return code;
}

} // namespace ce::ui
