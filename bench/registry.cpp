// The lock screen reads its settings at every paint: open the key, read one DWORD, close the key.
// Writes are on disk when they return, so a write is measured against a bound taken in the same run:
// writing four bytes to a file in the same folder and waiting for the disk (fdatasync).

#include "platform/kernel/Device.h"
#include "platform/registry/RegistryApi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr const char16_t* kKey = u"Software\\Halvora\\Travona\\Lockveil";
constexpr const char16_t* kValue = u"ShowWeather";
constexpr int kBoundRounds = 200;

// A device on its own temporary folder, with the measured value already stored, so that the
// benchmarks can open an existing key instead of creating one. Each benchmark function makes its
// own, outside the timed loop.
class BenchDevice {
  public:
    BenchDevice() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "travona-bench-registry-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // afterwards the string holds the real path.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        m_root = pattern;
        m_device = std::make_unique<ce::Device>(ce::Device::Options{m_root, ce::ClockMode::Manual, {}});
        m_scope = std::make_unique<ce::Device::HostScope>(*m_device);
        ce::HKEY key;
        ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr);
        // Gives BM_ReadDword a value to find.
        const ce::DWORD one = 1;
        ce::RegSetValueEx(key, kValue, 0, ce::REG_DWORD, reinterpret_cast<const ce::BYTE*>(&one), sizeof one);
        ce::RegCloseKey(key);
    }
    ~BenchDevice() {
        // The scope refers to the device, so it goes first; the folder is removed only once the
        // device is gone.
        m_scope.reset();
        m_device.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    const std::filesystem::path& root() const { return m_root; }

  private:
    std::filesystem::path m_root;
    std::unique_ptr<ce::Device> m_device;
    std::unique_ptr<ce::Device::HostScope> m_scope;
};

// Seconds per synchronous four-byte file write in `folder`.
double SyncedWriteSeconds(const std::filesystem::path& folder) {
    const auto file = folder / "bound.bin";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Zero tells BM_WriteDword that there is no bound to compare with.
    if (fd < 0)
        return 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBoundRounds; ++i) {
        // Every round overwrites the same four bytes at offset 0, so the file stops growing after
        // the first one and later syncs have no new length to record.
        if (::pwrite(fd, &i, sizeof i, 0) != static_cast<ssize_t>(sizeof i) || ::fdatasync(fd) != 0)
            break;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    ::close(fd);
    // 200 rounds in 0.1 s give 0.0005 s a write.
    return elapsed.count() / kBoundRounds;
}

void BM_ReadDword(benchmark::State& state) {
    BenchDevice device;
    ce::DWORD sum = 0;
    for (auto _ : state) {
        ce::HKEY key;
        if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, kKey, 0, ce::KEY_READ, &key) != ce::ERROR_SUCCESS) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError("open failed");
            break;
        }
        ce::DWORD value = 0;
        // The size goes in as the buffer's capacity and comes back as the length of the data, so
        // it is set afresh for each query.
        ce::DWORD size = sizeof value;
        ce::RegQueryValueEx(key, kValue, nullptr, nullptr, reinterpret_cast<ce::BYTE*>(&value), &size);
        ce::RegCloseKey(key);
        sum += value;
    }
    // Using the sum keeps the compiler from discarding the values read.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReadDword);

void BM_WriteDword(benchmark::State& state) {
    BenchDevice device;
    // Measured in the device's own folder, so both kinds of write go to the same place, and before
    // the loop, so it stays out of the benchmark's time.
    const double bound = SyncedWriteSeconds(device.root());
    ce::DWORD value = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ce::HKEY key;
        if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, kKey, 0, ce::KEY_WRITE, &key) != ce::ERROR_SUCCESS) {
            state.SkipWithError("open failed");
            break;
        }
        // From the second round on, the value differs from the one stored, so those writes always
        // change data. The first writes 1, which the constructor has already stored.
        ++value;
        ce::RegSetValueEx(key, kValue, 0, ce::REG_DWORD, reinterpret_cast<const ce::BYTE*>(&value),
                          sizeof value);
        ce::RegCloseKey(key);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Covers opening and closing the key as well as the write. The max keeps the divisor above
    // zero.
    const double perWrite =
        elapsed.count() / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["synced_file_write_us"] = bound * 1e6;
    // A bound of 0.0005 s shows as 500 microseconds, and 0.0006 s per registry write then gives a
    // ratio of 1.2. Without a bound the ratio is reported as 0.
    state.counters["ratio_to_synced_file_write"] = bound > 0 ? perWrite / bound : 0;
}
BENCHMARK(BM_WriteDword)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
