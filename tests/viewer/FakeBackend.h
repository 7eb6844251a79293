#pragma once
// A stand-in phone for the viewer's tests: a screen that a few console commands change, drawn as the
// lock screen is laid out (a battery bar at the top, a knob to drag along a strip at the bottom), so
// that the server, `travona ctl` and the page can be exercised before and apart from the real phone.

#include "device/viewer/ViewerBackend.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace travona::viewer::test {

class FakeBackend final : public ViewerBackend {
  public:
    static constexpr int DEFAULT_WIDTH = 240;
    static constexpr int DEFAULT_HEIGHT = 320;

    FakeBackend(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);

    CommandResult Execute(const std::vector<std::string>& args) override;
    std::vector<std::uint8_t> ScreenPng() override;
    ScreenSize ScreenDimensions() override;
    std::uint64_t ScreenVersion() override;
    bool WaitScreenChange(std::uint64_t seen, std::chrono::milliseconds timeout,
                          std::stop_token stop) override;

    // The commands received, one line each, in order.
    std::vector<std::string> received();
    // Blocks until `count` screen waits are outstanding, so a test changes the screen only once the
    // long poll it checks is really waiting.
    void WaitForWaiters(int count);
    bool exit_requested();
    void WaitForExit();

  private:
    struct Rgb {
        std::uint8_t r, g, b;
    };
    void Redraw(); // lock held
    void Fill(int left, int top, int right, int bottom, Rgb colour);
    CommandResult Stylus(const std::string& action, int x, int y); // lock held
    CommandResult Registry(const std::vector<std::string>& args);  // lock held
    int KnobTravel() const;

    std::mutex m_lock;
    std::condition_variable_any m_changed;
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels; // RGB, top-down
    std::uint64_t m_version = 1;
    int m_waiters = 0;
    bool m_locked = true;
    bool m_dragging = false;
    int m_dragOrigin = 0;
    int m_knobOffset = 0;
    int m_battery = 0;
    int m_signal = 0;
    bool m_exit = false;
    // "ROOT\KEY" -> name -> (type, value)
    std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> m_registry;
    std::vector<std::string> m_received;
};

} // namespace travona::viewer::test
