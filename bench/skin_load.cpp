// Loading the lock screen's pictures: LoadTableFromPack of the shipped pack, from the device's file
// system into DIB sections, against decoding the same PNG and mask bytes straight with libpng and zlib
// from memory. The ratio of the two, printed at the end of the run (wall and CPU time), is the cost of
// the pack reader, the checks and the bitmaps; it should be at most 1.10.

#include "support/SkinImage.h"

#include "platform/kernel/Device.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPacks[] = {"Lock240x320.pak", "Lock480x640.pak"};
constexpr std::size_t kMaxMask = 204800;

std::vector<std::uint8_t> ReadPack(const char* name) {
    std::ifstream in(fs::path(TRAVONA_SKIN_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::vector<std::int32_t> Ids(const std::vector<std::uint8_t>& pack) {
    std::vector<std::int32_t> ids;
    const std::int32_t count = static_cast<std::int32_t>(U32(pack.data()));
    for (std::int32_t k = 0; k < count; ++k)
        ids.push_back(static_cast<std::int32_t>(U32(&pack[4 + 24 * k + 20])));
    return ids;
}

class DeviceWithPack {
public:
    explicit DeviceWithPack(const std::vector<std::uint8_t>& pack)
        : m_root(MakeRoot()), m_device(ce::Device::Options{m_root, ce::ClockMode::Manual, std::nullopt}),
          m_scope(m_device) {
        fs::create_directories(m_device.files_root());
        std::ofstream out(m_device.files_root() / "lock.pak", std::ios::binary);
        out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    }
    ~DeviceWithPack() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

private:
    static fs::path MakeRoot() {
        std::random_device seed;
        fs::path path = fs::temp_directory_path() / ("travona-bench-" + std::to_string(seed()));
        fs::create_directories(path);
        return path;
    }

    fs::path m_root;
    ce::Device m_device;
    ce::Device::HostScope m_scope;
};

void LoadTable(benchmark::State& state) {
    const auto pack = ReadPack(kPacks[state.range(0)]);
    DeviceWithPack device(pack);
    const auto ids = Ids(pack);
    for (auto _ : state) {
        support::ImageTable table;
        for (std::int32_t id : ids)
            table[id];
        if (!support::LoadTableFromPack(u"\\lock.pak", table))
            state.SkipWithError("the shipped pack did not load");
        benchmark::DoNotOptimize(table);
    }
    state.SetLabel(kPacks[state.range(0)]);
}

// The bound: every entry's PNG decoded to RGB rows and its mask inflated, from memory, nothing else.
void DecodeStraight(benchmark::State& state) {
    const auto pack = ReadPack(kPacks[state.range(0)]);
    const std::int32_t count = static_cast<std::int32_t>(U32(pack.data()));
    std::vector<std::uint8_t> rows, mask(kMaxMask);
    for (auto _ : state) {
        for (std::int32_t k = 0; k < count; ++k) {
            const std::uint8_t* entry = &pack[4 + 24 * k];
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_memory(&image, &pack[U32(entry + 4)], U32(entry + 8));
            image.format = PNG_FORMAT_RGB;
            rows.resize(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr);
            if (entry[0]) {
                uLongf length = kMaxMask;
                uncompress(mask.data(), &length, &pack[U32(entry + 12)], U32(entry + 16));
            }
            benchmark::DoNotOptimize(rows.data());
            benchmark::DoNotOptimize(mask.data());
        }
    }
    state.SetLabel(kPacks[state.range(0)]);
}

BENCHMARK(LoadTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeStraight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Prints the usual table, then each pack's load over its straight decode, on the medians of the
// repetitions (which a busy machine's stray slow runs move least), or without repetitions on the sums
// of the runs, which compare alike when every benchmark runs as often.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            Times& t = m_times[run.run_name.str()];
            if (median)
                t = Times{};
            t.wall += run.GetAdjustedRealTime();
            t.cpu += run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        for (const char* arg : {"0", "1"}) {
            const auto load = m_times.find(std::string("LoadTable/") + arg);
            const auto bare = m_times.find(std::string("DecodeStraight/") + arg);
            if (load == m_times.end() || bare == m_times.end() || bare->second.wall <= 0 ||
                bare->second.cpu <= 0)
                continue;
            std::printf("LoadTable/%s / DecodeStraight/%s (%s) = %.2f wall, %.2f CPU\n", arg, arg,
                        kPacks[arg[0] - '0'], load->second.wall / bare->second.wall,
                        load->second.cpu / bare->second.cpu);
        }
    }

private:
    struct Times {
        double wall = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> m_times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
