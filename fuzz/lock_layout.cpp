// Paints the lock screen from a fuzzed layout file: every element's rectangle comes from the input,
// with the default skin's pictures, in one of the screen's three modes (the clock and lines, the call
// panel, the message panel; the input's first byte picks it) and with a slider drag step. Whatever numbers
// the file holds, painting must not overflow, read or write outside a bitmap, or fail to leave the frame in
// the back buffer.
//
// Booting a device for each input would cost a hundred times the paint, so one device and one set of
// painting parts serve the whole run; only the layout is read anew.

#include "lock/Elements.h"
#include "support/ScreenLayout.h"
#include "tests/common/LockPaintingParts.h"
#include "tests/common/SkinnedDevice.h"

#include "fuzz/ScratchRoot.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Device.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using travona::testing::LockPaintingParts;

constexpr int kWidth = 240;
constexpr int kHeight = 320;
// Temperatures at both ends of the numbers' range.
constexpr travona::testing::WeatherValues kWeather{2, 0x7FFFFFFF, 0x80000000};

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// The lock screen's painting parts on a 240x320 device with the default skin.
class Scene {
public:
    Scene()
        : m_root("lock-layout"), m_device(travona::testing::MakeSkinnedDevice(m_root.path(), kWidth, kHeight)),
          m_scope(*m_device), m_parts(std::make_unique<LockPaintingParts>(support::StartupScaleFactor(), kWeather)) {
        m_screen = std::make_shared<ce::Surface>(kWidth, kHeight);
        m_window = ce::CreateSurfaceDC(m_screen, ce::POINT{0, 0}, ce::RECT{0, 0, kWidth, kHeight});
        m_parts->back.Create(m_window, kWidth, kHeight);
        m_parts->back.Select();
    }
    ~Scene() {
        m_parts.reset();
        ce::ReleaseSurfaceDC(m_window);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Paint(const std::uint8_t* data, std::size_t size) {
        {
            std::ofstream out(m_device->files_root() / travona::testing::kSkinFolder / "240x320.inf", std::ios::binary);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        LockPaintingParts& p = *m_parts;
        p.skin.LoadElements();
        p.slider.FreeSnapshot(); // the strip may lie anywhere now
        const std::uint8_t pick = size > 0 ? data[0] % 3 : 0;
        p.painter.DrawContent(p.back.dc(), lockveil::PaintMode{pick == 1, pick == 2}, kWidth);
        const int left = p.skin[lockveil::ELEMENT_SLIDEBAR].left;
        p.slider.DrawSlider(m_window, left, left + 7, true);
        Require(ce::BitBlt(m_window, 0, 0, kWidth, kHeight, p.back.dc(), 0, 0, ce::SRCCOPY));
    }

private:
    fuzzing::ScratchRoot m_root;
    std::unique_ptr<ce::Device> m_device;
    ce::Device::HostScope m_scope;
    std::unique_ptr<LockPaintingParts> m_parts;
    std::shared_ptr<ce::Surface> m_screen;
    ce::HDC m_window;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One scene for the whole run (see above); it lives until the process ends.
    static Scene scene;
    scene.Paint(data, size);
    return 0;
}
