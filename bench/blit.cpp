// A full-screen 24-bit BitBlt at 480 x 800 between two DIB sections, against memcpy of the same bytes
// in the same run. A copy without raster work moves whole rows, so it should come close to memcpy.

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Device.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
// The two names double as map keys: main registers the benchmarks under them and PrintRatio looks
// the times up under them, so both uses must keep the same string.
constexpr const char* kBlitName = "BitBlt_SRCCOPY_480x800";
constexpr const char* kCopyName = "memcpy_480x800";

// Owns a fresh directory for the life of the object and deletes the whole tree at the end. Copying
// is deleted because two owners would remove the same tree.
class TempRoot {
public:
    TempRoot() {
        std::random_device seed;
        // create_directory returns false when the directory already exists, so a clash draws
        // another number instead of sharing a folder. Other failures throw and end the loop.
        do
            m_path = std::filesystem::temp_directory_path() / ("travona-bench-" + std::to_string(seed()));
        while (!std::filesystem::create_directory(m_path));
    }
    ~TempRoot() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct Frame {
    ce::HDC dc;
    ce::BYTE* bits = nullptr;
};

Frame MakeFrame(ce::BYTE fill) {
    ce::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(ce::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    // In GDI a positive height means a bottom-up bitmap. Both frames are built alike, so equal
    // offsets in their bits are the same pixel and the plain memcpy does the same job as the blit.
    info.bmiHeader.biHeight = kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = ce::BI_RGB;
    void* bits = nullptr;
    ce::HBITMAP bitmap = ce::CreateDIBSection(ce::HDC{}, &info, ce::DIB_RGB_COLORS, &bits, ce::HANDLE{}, 0);
    Frame frame{ce::CreateCompatibleDC(ce::HDC{}), static_cast<ce::BYTE*>(bits)};
    ce::SelectObject(frame.dc, bitmap);
    // By the DIB rule rows are padded to four bytes: 480 pixels of three bytes make 1440, which
    // needs no padding, so 800 rows take 1,152,000 bytes. Writing them all here also touches the
    // memory before any timing starts.
    std::memset(frame.bits, fill, static_cast<std::size_t>(ce::Surface::StrideFor(kWidth)) * kHeight);
    return frame;
}

// Prints the usual table, then how the blit compares with the copy measured in the same run.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                m_total[run.run_name.str()] += run.GetAdjustedRealTime();
                ++m_count[run.run_name.str()];
            } else if (run.aggregate_name == "mean") {
                // The mean replaces what the repetitions summed up. Repetitions of 50 and 70 leave
                // a total of 120 over 2; the mean then stores 60 over 1, so Mean gives 60 either
                // way, also when only aggregates are reported.
                m_total[run.run_name.str()] = run.GetAdjustedRealTime();
                m_count[run.run_name.str()] = 1;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Over the means of all repetitions.
    void PrintRatio() const {
        const double blit = Mean(kBlitName);
        const double copy = Mean(kCopyName);
        // Mean gives 0 for a benchmark that did not run, for example one filtered out on the
        // command line, so no ratio is printed and nothing is divided by zero.
        if (blit <= 0 || copy <= 0)
            return;
        std::printf("BitBlt / memcpy = %.2f\n", blit / copy);
    }

private:
    double Mean(const std::string& name) const {
        const auto total = m_total.find(name);
        // at() cannot miss here, since ReportRuns fills both maps under the same key.
        return total == m_total.end() ? 0 : total->second / m_count.at(name);
    }

    std::map<std::string, double> m_total;
    std::map<std::string, int> m_count;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TempRoot root;
    ce::Device device(ce::Device::Options{root.path(), ce::ClockMode::Manual, std::nullopt});
    // Destruction runs in reverse order: the scope ends before its device, and the folder is
    // removed last.
    ce::Device::HostScope scope(device);
    const Frame source = MakeFrame(0x5A);
    const Frame target = MakeFrame(0x00);
    const std::size_t bytes = static_cast<std::size_t>(ce::Surface::StrideFor(kWidth)) * kHeight;

    benchmark::RegisterBenchmark(kBlitName, [&](benchmark::State& state) {
        for (auto _ : state) {
            ce::BitBlt(target.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, ce::SRCCOPY);
            // Makes the compiler treat memory as read and written here, so it cannot drop or merge
            // copies whose result nobody reads.
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    });
    benchmark::RegisterBenchmark(kCopyName, [&](benchmark::State& state) {
        for (auto _ : state) {
            std::memcpy(target.bits, source.bits, bytes);
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    });

    RatioReporter reporter;
    // The registered lambdas run inside this call and hold references to the locals above, and the
    // reporter collects its times here, so PrintRatio has to come after it.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
