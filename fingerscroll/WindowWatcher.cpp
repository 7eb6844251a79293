#include "fingerscroll/WindowWatcher.h"

#include "fingerscroll/Engine.h"
#include "fingerscroll/SubclassWindowTree.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/ForegroundWait.h"
#include "platform/user/User.h"

#include <vector>

namespace swipedeck {

namespace {

// The most top-level windows one pass looks at.
constexpr std::size_t kMaxTopLevelWindows = 1024;

void SubclassScreen(const std::shared_ptr<Engine>& engine) {
    WindowTable& table = engine->window_table();
    table.BeginPass();
    engine->process_filter().Rebuild();
    std::vector<ce::HWND> windows;
    for (ce::HWND hwnd = ce::GetWindow(ce::GetDesktopWindow(), ce::GW_CHILD);
         hwnd && windows.size() < kMaxTopLevelWindows; hwnd = ce::GetWindow(hwnd, ce::GW_HWNDNEXT))
        windows.push_back(hwnd);
    for (ce::HWND hwnd : windows)
        if (ce::IsWindow(hwnd) && ce::IsWindowVisible(hwnd) && !SubclassWindowTree(engine, hwnd))
            break;
    table.EndPass();
}

} // namespace

bool WindowWatcher::Start(std::shared_ptr<Engine> engine) {
    // The flag is cleared before the thread exists, so a stop asked for at once is not lost.
    m_stop.store(false);
    m_ended = ce::CreateEvent(nullptr, ce::TRUE, ce::FALSE, nullptr);
    m_thread = ce::CreateThread(nullptr, 0, [this, engine](void*) -> ce::DWORD {
        Run(*engine);
        return 0;
    }, nullptr, 0, nullptr);
    if (!m_thread)
        return false;
    ce::SetThreadPriority(m_thread, kWatcherPriority);
    return true;
}

void WindowWatcher::Run(Engine& engine) {
    const std::shared_ptr<Engine> shared = engine.shared_from_this();
    // The platform counts foreground changes, so a change back and forth between two waits is seen
    // as well: the windows may have changed meanwhile even when the same window is in front again.
    ce::HWND foreground;
    ce::DWORD seen = ce::GetForegroundChangeCount(&foreground);
    bool changed = static_cast<bool>(foreground);
    while (!m_stop.load()) {
        if (changed)
            SubclassScreen(shared);
        // After a change the first wait is short; when it passes quietly, one more pass picks up the
        // controls made since.
        const bool settling = changed;
        changed = ce::WaitForegroundChange(&seen, &foreground, settling ? kSettleMs : kWaitSliceMs) == ce::WAIT_OBJECT_0;
        if (settling && !changed && !m_stop.load())
            SubclassScreen(shared);
    }
    ce::SetEvent(m_ended);
}

WindowWatcher::Ending WindowWatcher::Stop(ce::DWORD milliseconds) {
    if (!m_thread)
        return Ending::InTime;
    if (m_ended)
        ce::ResetEvent(m_ended);
    m_stop.store(true);
    Ending ending = Ending::InTime;
    if (ce::WaitForSingleObject(m_ended, milliseconds) != ce::WAIT_OBJECT_0) {
        ce::TerminateThread(m_thread, 0);
        ending = Ending::Terminated;
    }
    ce::CloseHandle(m_ended);
    ce::CloseHandle(m_thread);
    m_ended = ce::HANDLE{};
    m_thread = ce::HANDLE{};
    return ending;
}

} // namespace swipedeck
