#pragma once
// Swipedeck's engine: the configuration, the window table, the gesture variables, the running fling
// and the watcher, all program-wide and kept in the program's process object. The replacement
// procedures run on other processes' threads and reach it through the procedure they were installed
// with.

#include "fingerscroll/FlingControl.h"
#include "fingerscroll/GestureState.h"
#include "fingerscroll/ProcessFilter.h"
#include "fingerscroll/ScrollArithmetic.h"
#include "fingerscroll/SlidewiseConfig.h"
#include "fingerscroll/SwipedeckNames.h"
#include "fingerscroll/WindowTable.h"
#include "fingerscroll/WindowWatcher.h"

#include <memory>
#include <mutex>
#include <string>

namespace ce {
class FILE;
}

namespace swipedeck {

class Engine : public std::enable_shared_from_this<Engine> {
public:
    struct Settings {
        ce::HWND hiddenWindow;
        int speedLevel = kSpeedLevel;
        Inversion inversion = Inversion::ContentFollowsFinger;
        std::u16string configPath;    // the configuration file, a device path
        std::u16string programFolder; // Swipedeck's own folder, up to and including its last backslash
    };

    // Reads the configuration and starts the watcher; call on the program's main thread.
    static std::shared_ptr<Engine> Start(Settings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Stops the watcher and any fling and puts every replaced procedure back. Once only.
    void Shutdown();
    // The same without waiting, for a program ended from outside: its thread unwinds and may not
    // wait. Nothing if Shutdown has run.
    void Abandon();

    // Fixed from start to shutdown.
    const SlidewiseConfig& config() const { return m_config; }
    const SpeedFactors& speed() const { return m_speed; }
    Inversion inversion() const { return m_settings.inversion; }
    const std::u16string& program_folder() const { return m_settings.programFolder; }
    bool has_log() const { return static_cast<bool>(m_log); }

    WindowTable& window_table() { return m_table; }
    ProcessFilter& process_filter() { return m_filter; } // the watcher thread's alone
    FlingControl& fling() { return m_fling; }

    // Runs `change` on the gesture variables under their lock; `change` must not send or wait.
    template <class Change> auto WithGesture(Change&& change) {
        std::lock_guard guard(m_gestureMutex);
        return change(m_gesture);
    }

private:
    struct StreamCloser {
        void operator()(ce::FILE* stream) const;
    };

    explicit Engine(Settings settings);
    void ReadConfiguration();

    Settings m_settings;
    SlidewiseConfig m_config;
    SpeedFactors m_speed;
    WindowTable m_table;
    ProcessFilter m_filter{m_config};
    FlingControl m_fling;
    WindowWatcher m_watcher;
    std::unique_ptr<ce::FILE, StreamCloser> m_log;
    std::mutex m_gestureMutex;
    GestureState m_gesture;
    bool m_shutDown = false;
};

} // namespace swipedeck
