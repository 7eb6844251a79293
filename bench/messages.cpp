// The costs of the window manager's message traffic: a SendMessage round trip between two threads,
// and a PostMessage that the receiving thread takes with GetMessage. BM_FutexPingPong is the bound a
// round trip is read against: two bare futex hand-offs between two threads, measured in the same run.
// The round trip runs three ways: no window spied on, another window spied on (what the spy costs
// every other window while it is on), and the receiver itself spied on.

#include "platform/kernel/Device.h"
#include "platform/user/User.h"
#include "platform/user/WindowLock.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <thread>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr ce::UINT WM_BENCH = ce::WM_USER + 7;
constexpr ce::UINT WM_BENCH_QUIT = ce::WM_USER + 8;

struct Receiver {
    explicit Receiver(ce::Device& device) {
        std::promise<ce::HWND> made;
        auto future = made.get_future();
        thread = std::thread([&device, &made] {
            ce::Device::HostScope scope(device);
            ce::WNDCLASS wc;
            wc.lpszClassName = u"BenchReceiver";
            wc.lpfnWndProc = [](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
                if (m == WM_BENCH)
                    return static_cast<ce::LRESULT>(w + 1);
                if (m == WM_BENCH_QUIT) {
                    ce::PostQuitMessage(0);
                    return 0;
                }
                return ce::DefWindowProc(h, m, w, l);
            };
            ce::RegisterClass(&wc);
            made.set_value(ce::CreateWindowEx(0, u"BenchReceiver", u"", 0, 0, 0, 1, 1, ce::HWND{}, ce::HMENU{},
                                              ce::HINSTANCE{}, nullptr));
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
        });
        hwnd = future.get();
    }
    ~Receiver() {
        ce::PostMessage(hwnd, WM_BENCH_QUIT, 0, 0);
        thread.join();
    }
    std::thread thread;
    ce::HWND hwnd;
};

std::filesystem::path BenchRoot() {
    auto root = std::filesystem::temp_directory_path() / "travona-bench-messages";
    std::filesystem::create_directories(root);
    return root;
}

// One side waits on a word until the other changes it, then hands it back: the least two threads can
// do to pass control to and fro, with a wake-up and a context switch on each hand-off.
class FutexWord {
public:
    std::uint32_t value() const { return m_word.load(std::memory_order_acquire); }
    void Set(std::uint32_t v) {
        m_word.store(v, std::memory_order_release);
        syscall(SYS_futex, &m_word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }
    void WaitWhile(std::uint32_t v) const {
        while (m_word.load(std::memory_order_acquire) == v)
            syscall(SYS_futex, &m_word, FUTEX_WAIT_PRIVATE, v, nullptr, nullptr, 0);
    }

private:
    std::atomic<std::uint32_t> m_word{0};
};

void BM_FutexPingPong(benchmark::State& state) {
    FutexWord ping, pong;
    constexpr std::uint32_t kStop = 0xFFFFFFFF;
    std::thread partner([&] {
        std::uint32_t seen = 0;
        for (;;) {
            ping.WaitWhile(seen);
            seen = ping.value();
            if (seen == kStop)
                return;
            pong.Set(seen);
        }
    });
    std::uint32_t n = 0;
    for (auto _ : state) {
        ++n;
        ping.Set(n);
        pong.WaitWhile(n - 1);
    }
    ping.Set(kStop);
    partner.join();
}
BENCHMARK(BM_FutexPingPong)->UseRealTime();

enum SpyCase { kSpyOff, kSpyOnAnother, kSpyOnReceiver };

void BM_SendMessageRoundTrip(benchmark::State& state) {
    ce::Device device(ce::Device::Options{BenchRoot(), ce::ClockMode::Real, std::nullopt});
    ce::Device::HostScope scope(device);
    Receiver receiver(device);
    ce::WNDCLASS wc;
    wc.lpszClassName = u"BenchBystander";
    wc.lpfnWndProc = ce::DefWindowProc;
    ce::RegisterClass(&wc);
    const ce::HWND bystander =
        ce::CreateWindowEx(0, u"BenchBystander", u"", 0, 0, 0, 1, 1, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    if (state.range(0) != kSpyOff)
        ce::WindowLock(device)->spy.Start(state.range(0) == kSpyOnAnother ? bystander : receiver.hwnd,
                                          ce::SpyScope::WithDescendants, {});
    ce::WPARAM n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = static_cast<ce::WPARAM>(ce::SendMessage(receiver.hwnd, WM_BENCH, n, 0)));
}
BENCHMARK(BM_SendMessageRoundTrip)->Arg(kSpyOff)->Arg(kSpyOnAnother)->Arg(kSpyOnReceiver)->UseRealTime();

void BM_PostThenGetMessage(benchmark::State& state) {
    ce::Device device(ce::Device::Options{BenchRoot(), ce::ClockMode::Real, std::nullopt});
    ce::Device::HostScope scope(device);
    ce::WNDCLASS wc;
    wc.lpszClassName = u"BenchSelf";
    wc.lpfnWndProc = ce::DefWindowProc;
    ce::RegisterClass(&wc);
    ce::HWND self = ce::CreateWindowEx(0, u"BenchSelf", u"", 0, 0, 0, 1, 1, ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    ce::MSG msg;
    for (auto _ : state) {
        ce::PostMessage(self, WM_BENCH, 1, 2);
        ce::GetMessage(&msg, ce::HWND{}, 0, 0);
        benchmark::DoNotOptimize(msg);
    }
}
BENCHMARK(BM_PostThenGetMessage);

} // namespace

BENCHMARK_MAIN();
