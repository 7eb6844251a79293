// The lock screen's paint with the default skin: one full paint (the content drawn into the back
// buffer and the back buffer blitted to the window's surface) at 240x320 and 480x800, and one drag
// step of the slider, each against copying the same frame (or the slider's strip) in the same run.
// The full paint at 480x800 should cost at most five frame copies, and a drag step at most four strip
// copies. WindowPaint is the full paint through a real window's DC, as the program paints: releasing
// the DC hands the frame over to the window's front surface, and that counts too. The DC is the
// window's only one and covers it whole, so the hand-over swaps the surfaces, and the next paint's
// blit overwrites the stale back whole, so nothing brings it up to date.

#include "lock/Elements.h"
#include "support/ScreenLayout.h"
#include "tests/common/LockPaintingParts.h"
#include "tests/common/SkinnedDevice.h"
#include "tests/common/TempRoot.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Device.h"
#include "platform/user/User.h"
#include "platform/user/WindowLock.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using travona::testing::LockPaintingParts;

// The lock screen's painting parts on a device of one screen size, with a window-sized surface to
// blit to. What a host scope makes goes with the scope, so the scene keeps one for its whole life.
class LockScene {
public:
    LockScene(int width, int height)
        : m_device(travona::testing::MakeSkinnedDevice(m_root.path(), width, height)),
          m_scope(std::make_unique<ce::Device::HostScope>(*m_device)) {
        m_parts = std::make_unique<LockPaintingParts>(support::StartupScaleFactor(), travona::testing::WeatherValues{});
        m_width = width;
        m_height = height;
        m_screen = std::make_shared<ce::Surface>(width, height);
        m_window = ce::CreateSurfaceDC(m_screen, ce::POINT{0, 0}, ce::RECT{0, 0, width, height});
        m_parts->back.Create(m_window, width, height);
        m_parts->back.Select();
        Paint(); // the first paint takes the slider's snapshot
        // A screen-sized window as the lock screen's own, to paint through its DC as the program does.
        ce::WNDCLASS wc;
        wc.lpszClassName = u"BenchLockWindow";
        wc.lpfnWndProc = ce::DefWindowProc;
        ce::RegisterClass(&wc);
        m_hwnd = ce::CreateWindowEx(0, u"BenchLockWindow", u"", ce::WS_POPUP | ce::WS_VISIBLE, 0, 0, width, height,
                                    ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    }
    ~LockScene() {
        m_parts.reset();
        ce::ReleaseSurfaceDC(m_window);
        m_scope.reset();
    }
    LockScene(const LockScene&) = delete;
    LockScene& operator=(const LockScene&) = delete;

    // What the window paints' hand-overs did: swaps and catch-up copies per paint.
    void PrintHandOvers(const std::string& name) {
        if (m_windowPaints == 0)
            return;
        const ce::WindowLock lock(*m_device);
        std::printf("%s: %.2f swaps and %.2f catch-up copies a paint\n", name.c_str(),
                    static_cast<double>(lock->flips()) / m_windowPaints,
                    static_cast<double>(lock->catch_ups()) / m_windowPaints);
    }

    bool has_skin() { return m_parts->skin.Picture(lockveil::IMAGE_BACKGROUND) != nullptr; }

    void Paint() {
        m_parts->painter.DrawContent(m_parts->back.dc(), lockveil::PaintMode{}, m_width);
        ce::BitBlt(m_window, 0, 0, m_width, m_height, m_parts->back.dc(), 0, 0, ce::SRCCOPY);
    }
    // The same paint into the window's own DC: releasing it hands the frame over to the screen.
    void PaintThroughWindow() {
        ++m_windowPaints;
        m_parts->painter.DrawContent(m_parts->back.dc(), lockveil::PaintMode{}, m_width);
        const ce::HDC dc = ce::GetDC(m_hwnd);
        ce::BitBlt(dc, 0, 0, m_width, m_height, m_parts->back.dc(), 0, 0, ce::SRCCOPY);
        ce::ReleaseDC(m_hwnd, dc);
    }
    void CopyFrame() { ce::BitBlt(m_window, 0, 0, m_width, m_height, m_parts->back.dc(), 0, 0, ce::SRCCOPY); }
    // Each step moves the knob on by a pixel, as a drag does, so nothing composed before is reused.
    void DragStep() {
        const int left = m_parts->skin[lockveil::ELEMENT_SLIDEBAR].left;
        m_step = m_step % m_parts->slider.travel() + 1;
        m_parts->slider.DrawSlider(m_window, left, left + m_step, true);
    }
    void CopyStrip() {
        const ce::RECT& strip = m_parts->skin[lockveil::ELEMENT_SLIDEBAR];
        ce::BitBlt(m_window, 0, strip.top, m_width, strip.bottom - strip.top + 1, m_parts->back.dc(), 0,
                   strip.top, ce::SRCCOPY);
    }

private:
    travona::testing::TempRoot m_root;
    std::unique_ptr<ce::Device> m_device;
    std::unique_ptr<ce::Device::HostScope> m_scope;
    std::unique_ptr<LockPaintingParts> m_parts;
    int m_width = 0;
    int m_height = 0;
    int m_step = 0;
    std::uint64_t m_windowPaints = 0;
    std::shared_ptr<ce::Surface> m_screen;
    ce::HDC m_window;
    ce::HWND m_hwnd;
};

// Prints the usual table, then each measured step over its copy: on the medians of the repetitions
// when there are several, else on the mean of the runs.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                m_total[run.run_name.str()] += run.GetAdjustedRealTime();
                ++m_count[run.run_name.str()];
            } else if (run.aggregate_name == "median") {
                m_total[run.run_name.str()] = run.GetAdjustedRealTime();
                m_count[run.run_name.str()] = 1;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const std::string& step, const std::string& copy) const {
        const double a = Mean(step);
        const double b = Mean(copy);
        if (a > 0 && b > 0)
            std::printf("%s / %s = %.2f\n", step.c_str(), copy.c_str(), a / b);
    }

private:
    double Mean(const std::string& name) const {
        const auto total = m_total.find(name);
        return total == m_total.end() ? 0 : total->second / m_count.at(name);
    }

    std::map<std::string, double> m_total;
    std::map<std::string, int> m_count;
};

void Register(const std::string& name, LockScene& scene, void (LockScene::*step)()) {
    benchmark::RegisterBenchmark(name.c_str(), [&scene, step](benchmark::State& state) {
        for (auto _ : state) {
            (scene.*step)();
            benchmark::ClobberMemory();
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    struct Size {
        int width, height;
        std::string name;
    };
    const std::vector<Size> sizes = {{240, 320, "240x320"}, {480, 800, "480x800"}};
    RatioReporter reporter;
    // One scene at a time: each runs its benchmarks on its own device.
    for (const Size& size : sizes) {
        LockScene scene(size.width, size.height);
        if (!scene.has_skin()) {
            std::fprintf(stderr, "The default skin for %s did not load.\n", size.name.c_str());
            return 1;
        }
        Register("FullPaint_" + size.name, scene, &LockScene::Paint);
        Register("WindowPaint_" + size.name, scene, &LockScene::PaintThroughWindow);
        Register("FrameCopy_" + size.name, scene, &LockScene::CopyFrame);
        Register("DragStep_" + size.name, scene, &LockScene::DragStep);
        Register("StripCopy_" + size.name, scene, &LockScene::CopyStrip);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::ClearRegisteredBenchmarks();
        scene.PrintHandOvers("WindowPaint_" + size.name);
    }
    for (const Size& size : sizes) {
        reporter.PrintRatio("FullPaint_" + size.name, "FrameCopy_" + size.name);
        reporter.PrintRatio("WindowPaint_" + size.name, "FrameCopy_" + size.name);
        reporter.PrintRatio("DragStep_" + size.name, "StripCopy_" + size.name);
    }
    benchmark::Shutdown();
    return 0;
}
