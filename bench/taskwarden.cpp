// Taskwarden's two busiest paints at 480x640 with the default skin: showing the Tasks view with 40
// listed windows (enumeration, items, icons, layout and the paint), and one frame of a page flip of
// the grid, each against copying a full frame in the same run. Showing the view should cost no more
// than 100 frame copies, a flip frame no more than three. The forty windows belong to one program,
// as a program with many documents open gives them, so their icon is made once per showing.

#include "tasks/IconGridView.h"
#include "tasks/TaskwardenIds.h"
#include "tasks/skin/TaskSkin.h"
#include "tests/common/SkinnedDevice.h"
#include "tests/common/TempRoot.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Device.h"
#include "platform/user/User.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 480, kHeight = 640, kScale = 2;
constexpr int kListedWindows = 40;
constexpr int kHomeLines = 19; // with Taskwarden's own item, three pages of nine
constexpr int kViewHeight = 420;
// A flip across 480 pixels in steps of 30 composes 17 frames.
constexpr int kFlipFrames = 17;

// The default skin, and a Home list of kHomeLines items.
std::unique_ptr<ce::Device> MakeDevice(const fs::path& root) {
    auto device = travona::testing::MakeSkinnedDevice(root, kWidth, kHeight);
    std::string home;
    for (int k = 0; k < kHomeLines; ++k)
        home += "Item " + std::to_string(k) + "\x03\x03" + "9\r\n";
    std::FILE* file = std::fopen((device->files_root() / "Program Files/Travona/TaskHomeApp.dat").c_str(), "wb");
    if (file) {
        std::fwrite(home.data(), 1, home.size(), file);
        std::fclose(file);
    }
    return device;
}

ce::LPARAM Point(int x, int y) { return ce::MAKELPARAM(static_cast<ce::WORD>(x), static_cast<ce::WORD>(y)); }

// A 480x640 phone whose host thread owns a main window, the Home and Tasks views in it, and forty
// other top-level windows to list.
class TaskScene {
public:
    TaskScene()
        : m_device(MakeDevice(m_root.path())), m_scope(std::make_unique<ce::Device::HostScope>(*m_device)) {
        ce::WNDCLASS wc{};
        wc.lpszClassName = u"BenchWindow";
        wc.lpfnWndProc = ce::DefWindowProc;
        ce::RegisterClass(&wc);
        for (int k = 0; k < kListedWindows; ++k) {
            const std::u16string title = u"Task " + std::u16string(1, static_cast<char16_t>(u'A' + k % 26)) +
                                         static_cast<char16_t>(u'0' + k / 26);
            ce::CreateWindowEx(0, u"BenchWindow", title.c_str(), ce::WS_VISIBLE, 0, 0, 100, 100, ce::HWND{},
                               ce::HMENU{}, ce::HINSTANCE{}, nullptr);
        }
        m_main = ce::CreateWindowEx(0, u"BenchWindow", u"", ce::WS_VISIBLE, 0, 0, kWidth, kHeight, ce::HWND{},
                                    ce::HMENU{}, ce::HINSTANCE{}, nullptr);
        m_skin = std::make_unique<taskwarden::TaskSkin>(travona::testing::kSuiteFolder, kScale);
        m_skin->LoadImage(taskwarden::Pack::General, 13, m_strip);
        m_home = MakeView(taskwarden::GridMode::Home, u"WCE_ContentView", taskwarden::IDC_HOME_VIEW);
        m_home->Layout();
        m_tasks = MakeView(taskwarden::GridMode::Tasks, u"WCE_Taskwarden", taskwarden::IDC_TASKS_VIEW);
        m_screen = ce::GetDC(ce::HWND{});
        m_frameDc = ce::CreateCompatibleDC(m_screen);
        m_frame = ce::CreateCompatibleBitmap(m_screen, kWidth, kHeight);
        m_previous = ce::SelectObject(m_frameDc, m_frame);
        m_window = ce::GetDC(m_main);
        ce::UpdateWindow(m_home->GetSafeHwnd());
        StartFlip();
    }
    ~TaskScene() {
        ce::SelectObject(m_frameDc, m_previous);
        ce::DeleteObject(m_frame);
        ce::DeleteDC(m_frameDc);
        ce::ReleaseDC(m_main, m_window);
        ce::ReleaseDC(ce::HWND{}, m_screen);
        m_home.reset();
        m_tasks.reset();
        m_strip.FreeBitmap();
        m_skin.reset();
        m_scope.reset();
    }
    TaskScene(const TaskScene&) = delete;
    TaskScene& operator=(const TaskScene&) = delete;

    bool has_skin() const { return m_strip.has_bitmap() && !m_home->failed() && !m_tasks->failed(); }
    std::size_t listed() const { return m_tasks->items().size(); }

    // As the main window shows the view: enumerated afresh, laid out, painted.
    void ShowTasks() {
        m_tasks->DropItems(taskwarden::KeepFirst::No);
        m_tasks->LoadContent();
        m_tasks->ShowWindow(ce::SW_SHOW);
        ce::UpdateWindow(m_tasks->GetSafeHwnd());
    }
    void CopyFrame() { ce::BitBlt(m_window, 0, 0, kWidth, kHeight, m_frameDc, 0, 0, ce::SRCCOPY); }
    void FlipFrame(benchmark::State& state) {
        ce::SendMessage(m_home->GetSafeHwnd(), ce::WM_TIMER, taskwarden::TIMER_FLIP, 0);
        if (++m_frames < kFlipFrames)
            return;
        state.PauseTiming();
        StartFlip();
        state.ResumeTiming();
    }

private:
    std::unique_ptr<taskwarden::CIconGridView> MakeView(taskwarden::GridMode mode, const char16_t* name, ce::UINT id) {
        auto view = std::make_unique<taskwarden::CIconGridView>(*m_skin, mode, m_strip);
        view->Create(name, m_main, id, mode == taskwarden::GridMode::Home ? taskwarden::Shown::Yes : taskwarden::Shown::No);
        view->MoveWindow(0, 0, kWidth, kViewHeight, ce::FALSE);
        return view;
    }
    // Ends the flip that ran, lifts the finger and swipes again, each time the other way, so that
    // every flip has a page to go to.
    void StartFlip() {
        const ce::HWND view = m_home->GetSafeHwnd();
        ce::SendMessage(view, ce::WM_TIMER, taskwarden::TIMER_FLIP, 0);
        ce::SendMessage(view, ce::WM_LBUTTONUP, 0, Point(240, 200));
        ce::UpdateWindow(view);
        const int to = m_forward ? 300 : 180;
        ce::SendMessage(view, ce::WM_LBUTTONDOWN, 0, Point(240, 200));
        ce::SendMessage(view, ce::WM_MOUSEMOVE, 0, Point(to, 200));
        m_forward = !m_forward;
        m_frames = 0;
    }

    travona::testing::TempRoot m_root;
    std::unique_ptr<ce::Device> m_device;
    std::unique_ptr<ce::Device::HostScope> m_scope;
    std::unique_ptr<taskwarden::TaskSkin> m_skin;
    support::SkinImage m_strip;
    ce::HWND m_main;
    std::unique_ptr<taskwarden::CIconGridView> m_home;
    std::unique_ptr<taskwarden::CIconGridView> m_tasks;
    ce::HDC m_screen, m_frameDc, m_window;
    ce::HBITMAP m_frame;
    ce::HGDIOBJ m_previous;
    bool m_forward = true;
    int m_frames = 0;
};

// Ratios of CPU time: everything runs on the benchmark's thread, and the machine is shared, so wall
// time would measure the neighbours.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                m_time[run.run_name.str()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const std::string& step, const std::string& copy) const {
        const auto a = m_time.find(step), b = m_time.find(copy);
        if (a != m_time.end() && b != m_time.end() && b->second > 0)
            std::printf("%s / %s = %.2f\n", step.c_str(), copy.c_str(), a->second / b->second);
    }

private:
    std::map<std::string, double> m_time;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TaskScene scene;
    if (!scene.has_skin()) {
        std::fprintf(stderr, "The default skin did not load.\n");
        return 1;
    }
    scene.ShowTasks();
    if (scene.listed() != kListedWindows) {
        std::fprintf(stderr, "%zu windows listed, not %d.\n", scene.listed(), kListedWindows);
        return 1;
    }
    benchmark::RegisterBenchmark("ShowTasks40_480x640", [&](benchmark::State& state) {
        for (auto _ : state)
            scene.ShowTasks();
    });
    benchmark::RegisterBenchmark("FlipFrame_480x640", [&](benchmark::State& state) {
        for (auto _ : state)
            scene.FlipFrame(state);
    });
    benchmark::RegisterBenchmark("FrameCopy_480x640", [&](benchmark::State& state) {
        for (auto _ : state) {
            scene.CopyFrame();
            benchmark::ClobberMemory();
        }
    });
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("ShowTasks40_480x640", "FrameCopy_480x640");
    reporter.PrintRatio("FlipFrame_480x640", "FrameCopy_480x640");
    benchmark::Shutdown();
    return 0;
}
