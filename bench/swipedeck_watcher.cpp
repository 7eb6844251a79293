// Swipedeck's watcher: what it costs while the phone idles, and how soon after a foreground change the
// new window's controls carry Swipedeck's procedure. Real clock; run by hand (release build).
//
//   bench_swipedeck_watcher --benchmark_counters_tabular=true
//
// idle: host CPU of the whole emulated phone over 30 s, without and then with Swipedeck running, as a
// share of one core (goal: Swipedeck adds under 0.001). switch: foreground change to subclassed, in
// microseconds (goal: under 5000).

#include "device/Phone.h"
#include "fingerscroll/SubclassProcedure.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kIdleSpan = std::chrono::seconds(30);

std::filesystem::path BenchRoot() {
    auto root = std::filesystem::temp_directory_path() / "travona-bench-swipedeck";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    return root;
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The share of one core the whole host process used over the span.
double CpuShareOver(std::chrono::seconds span) {
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = Clock::now();
    std::this_thread::sleep_for(span);
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    return (ProcessCpuSeconds() - cpuBefore) / wall;
}

bool WaitForSwipedeck(ce::Device& device) {
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < until) {
        {
            ce::Device::HostScope scope(device);
            if (ce::FindWindow(u"HALVORASWIPEDECK", nullptr))
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void BM_WatcherIdle(benchmark::State& state) {
    travona::Phone phone(travona::Phone::Options{BenchRoot(), ce::ClockMode::Real, std::nullopt, std::nullopt, false, {}});
    phone.Boot();
    std::this_thread::sleep_for(std::chrono::seconds(2)); // boot settles
    for (auto _ : state) {
        const double without = CpuShareOver(kIdleSpan);
        auto process = phone.Start(u"Swipedeck.exe", u"");
        if (!process || !WaitForSwipedeck(phone.device())) {
            state.SkipWithError("Swipedeck did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double with = CpuShareOver(kIdleSpan);
        state.counters["core_share_without"] = without;
        state.counters["core_share_with"] = with;
        state.counters["swipedeck_share"] = with - without;
        state.counters["goal_share"] = 0.001;
    }
}
BENCHMARK(BM_WatcherIdle)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ForegroundToSubclassed(benchmark::State& state) {
    travona::Phone phone(travona::Phone::Options{BenchRoot(), ce::ClockMode::Real, std::nullopt, std::nullopt, false, {}});
    phone.Boot();
    auto process = phone.Start(u"Swipedeck.exe", u"");
    if (!process || !WaitForSwipedeck(phone.device())) {
        state.SkipWithError("Swipedeck did not start");
        return;
    }
    ce::Device::HostScope scope(phone.device());
    ce::WNDCLASS wc;
    wc.lpfnWndProc = ce::DefWindowProc;
    wc.lpszClassName = u"BenchFrame";
    ce::RegisterClass(&wc);
    wc.lpszClassName = u"RICHEDIT50W"; // a scrollable class the platform itself does not provide
    ce::RegisterClass(&wc);

    double totalUs = 0;
    double worstUs = 0;
    int switches = 0;
    for (auto _ : state) {
        const ce::HWND frame = ce::CreateWindow(u"BenchFrame", u"Bench", 0, 0, 0, 240, 320, ce::HWND{}, ce::HMENU{},
                                                ce::HINSTANCE{}, nullptr);
        const ce::HWND edit = ce::CreateWindow(u"RICHEDIT50W", u"", ce::WS_CHILD | ce::WS_VISIBLE, 0, 0, 240, 300,
                                               frame, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
        const auto start = Clock::now();
        ce::ShowWindow(frame, ce::SW_SHOW);
        ce::SetForegroundWindow(frame);
        while (!swipedeck::IsSubclassProcedure(ce::GetWindowProc(edit)))
            if (Clock::now() - start > std::chrono::seconds(2)) {
                state.SkipWithError("the new window was never subclassed");
                return;
            }
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        totalUs += us;
        worstUs = std::max(worstUs, us);
        ++switches;
        state.SetIterationTime(us / 1e6);
        ce::DestroyWindow(frame);
    }
    state.counters["mean_us"] = totalUs / switches;
    state.counters["worst_us"] = worstUs;
    state.counters["goal_us"] = 5000;
}
BENCHMARK(BM_ForegroundToSubclassed)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
