// The lock screen's paint with the default skin: one full paint (the content drawn into the back
// buffer and the back buffer blitted to the window's surface) at 240x320 and 480x800, and one drag
// step of the slider, each against copying the same frame (or the slider's strip) in the same run.
// The full paint at 480x800 should cost at most five frame copies, and a drag step at most four strip
// copies. WindowPaint is the full paint through a real window's DC, as the program paints: releasing
// the DC hands the frame over to the window's front surface, and that copy counts too.

#include "lock/BackBuffer.h"
#include "lock/CallPanel.h"
#include "lock/DisplaySettings.h"
#include "lock/Elements.h"
#include "lock/LockPainter.h"
#include "lock/LockSkin.h"
#include "lock/MessagePanel.h"
#include "lock/NextAppointment.h"
#include "lock/Slider.h"
#include "lock/StatusValues.h"
#include "lock/WeatherLine.h"
#include "shared/WeatherContract.h"
#include "support/RegistryKey.h"
#include "support/ScreenLayout.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Device.h"
#include "platform/user/User.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char16_t* kProgramFolder = u"\\Program Files\\Travona\\";
constexpr const char* kHostInterfaces = "Program Files/Travona/interfaces";

class TempRoot {
public:
    TempRoot() {
        std::random_device seed;
        do
            m_path = fs::temp_directory_path() / ("travona-bench-" + std::to_string(seed()));
        while (!fs::create_directory(m_path));
    }
    ~TempRoot() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// The default skin installed where Lockveil finds it.
void InstallSkin(const fs::path& filesRoot) {
    const fs::path interfaces = filesRoot / kHostInterfaces;
    fs::create_directories(interfaces);
    for (const fs::path& from : {fs::path(TRAVONA_DATA_DIR) / "skin", fs::path(TRAVONA_SKIN_DIR)})
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), interfaces / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
}

// The lock screen's painting parts on a device of one screen size, with a window-sized surface to
// blit to. What a host scope makes goes with the scope, so the scene keeps one for its whole life.
class LockScene {
public:
    LockScene(int width, int height)
        : m_device(MakeDevice(m_root.path(), width, height)),
          m_scope(std::make_unique<ce::Device::HostScope>(*m_device)) {
        m_parts = std::make_unique<Parts>(support::StartupScaleFactor());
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

    bool has_skin() { return m_parts->skin.Picture(lockveil::IMAGE_BACKGROUND) != nullptr; }

    void Paint() {
        m_parts->painter.DrawContent(m_parts->back.dc(), lockveil::PaintMode{}, m_width);
        ce::BitBlt(m_window, 0, 0, m_width, m_height, m_parts->back.dc(), 0, 0, ce::SRCCOPY);
    }
    // The same paint into the window's own DC: releasing it hands the frame over to the screen.
    void PaintThroughWindow() {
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
    static std::unique_ptr<ce::Device> MakeDevice(const fs::path& root, int width, int height) {
        auto device =
            std::make_unique<ce::Device>(ce::Device::Options{root, ce::ClockMode::Manual, std::nullopt});
        device->settings().screen_width = width;
        device->settings().screen_height = height;
        InstallSkin(device->files_root());
        return device;
    }

    struct Parts {
        explicit Parts(int scale)
            : skin(kProgramFolder, scale), callPanel(skin, calls, log), messagePanel(skin, status, log),
              appointment(skin), weather(skin), slider(skin),
              painter(skin, status, settings,
                      lockveil::PaintParts{callPanel, messagePanel, appointment, weather, slider}) {
            skin.LoadElements();
            skin.LoadImages();
            status.RefreshAll();
            settings.Refresh();
            // The weather line of a fresh phone, with its icon.
            const support::RegistryKey weatherValues(travona::kLumideskWeatherKey);
            weatherValues.WriteDword(travona::kIdIconValue, 2);
            weatherValues.WriteDword(travona::kMinValue, 12);
            weatherValues.WriteDword(travona::kMaxValue, 21);
            weather.Refresh();
            status.set_battery(85);
        }
        lockveil::LockSkin skin;
        lockveil::StatusValues status;
        lockveil::DisplaySettings settings;
        lockveil::DiagnosticLog log;
        lockveil::CallMonitor calls;
        lockveil::CallPanel callPanel;
        lockveil::MessagePanel messagePanel;
        lockveil::NextAppointment appointment;
        lockveil::WeatherLine weather;
        lockveil::Slider slider;
        lockveil::LockPainter painter;
        lockveil::BackBuffer back;
    };

    TempRoot m_root;
    std::unique_ptr<ce::Device> m_device;
    std::unique_ptr<ce::Device::HostScope> m_scope;
    std::unique_ptr<Parts> m_parts;
    int m_width = 0;
    int m_height = 0;
    int m_step = 0;
    std::shared_ptr<ce::Surface> m_screen;
    ce::HDC m_window;
    ce::HWND m_hwnd;
};

// Prints the usual table, then each measured step over its copy, on the means of the runs.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                m_total[run.run_name.str()] += run.GetAdjustedRealTime();
                ++m_count[run.run_name.str()];
            } else if (run.aggregate_name == "mean") {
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
    }
    for (const Size& size : sizes) {
        reporter.PrintRatio("FullPaint_" + size.name, "FrameCopy_" + size.name);
        reporter.PrintRatio("WindowPaint_" + size.name, "FrameCopy_" + size.name);
        reporter.PrintRatio("DragStep_" + size.name, "StripCopy_" + size.name);
    }
    benchmark::Shutdown();
    return 0;
}
