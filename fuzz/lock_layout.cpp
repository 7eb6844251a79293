// Paints the lock screen from a fuzzed layout file: every element's rectangle comes from the input,
// with the default skin's pictures, in one of the screen's three modes (the clock and lines, the call
// panel, the message panel; the input's first byte picks it) and with a slider drag step. Whatever numbers
// the file holds, painting must not overflow, read or write outside a bitmap, or fail to leave the frame in
// the back buffer.
//
// Booting a device for each input would cost a hundred times the paint, so one device and one set of
// painting parts serve the whole run; only the layout is read anew.

#include "lock/BackBuffer.h"
#include "lock/CallMonitor.h"
#include "lock/CallPanel.h"
#include "lock/DiagnosticLog.h"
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

namespace fs = std::filesystem;

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr const char16_t* kProgramFolder = u"\\Program Files\\Travona\\";
constexpr const char* kInterfaces = "Program Files/Travona/interfaces";

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// The lock screen's painting parts on a 240x320 device with the default skin.
class Scene {
public:
    Scene()
        : m_root("lock-layout"), m_device(MakeDevice(m_root.path())), m_scope(*m_device),
          m_parts(std::make_unique<Parts>(support::StartupScaleFactor())) {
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
            std::ofstream out(m_device->files_root() / kInterfaces / "240x320.inf", std::ios::binary);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        Parts& p = *m_parts;
        p.skin.LoadElements();
        p.slider.FreeSnapshot(); // the strip may lie anywhere now
        const std::uint8_t pick = size > 0 ? data[0] % 3 : 0;
        p.painter.DrawContent(p.back.dc(), lockveil::PaintMode{pick == 1, pick == 2}, kWidth);
        const int left = p.skin[lockveil::ELEMENT_SLIDEBAR].left;
        p.slider.DrawSlider(m_window, left, left + 7, true);
        Require(ce::BitBlt(m_window, 0, 0, kWidth, kHeight, p.back.dc(), 0, 0, ce::SRCCOPY));
    }

private:
    static std::unique_ptr<ce::Device> MakeDevice(const fs::path& root) {
        auto device =
            std::make_unique<ce::Device>(ce::Device::Options{root, ce::ClockMode::Manual, std::nullopt});
        device->settings().screen_width = kWidth;
        device->settings().screen_height = kHeight;
        const fs::path interfaces = device->files_root() / kInterfaces;
        fs::create_directories(interfaces);
        for (const fs::path& from : {fs::path(TRAVONA_DATA_DIR) / "skin", fs::path(TRAVONA_SKIN_DIR)})
            for (const auto& entry : fs::directory_iterator(from))
                if (entry.is_regular_file())
                    fs::copy_file(entry.path(), interfaces / entry.path().filename(),
                                  fs::copy_options::overwrite_existing);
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
            const support::RegistryKey weatherValues(travona::kLumideskWeatherKey);
            weatherValues.WriteDword(travona::kIdIconValue, 2);
            weatherValues.WriteDword(travona::kMinValue, 0x7FFFFFFF);
            weatherValues.WriteDword(travona::kMaxValue, 0x80000000);
            status.RefreshAll();
            settings.Refresh();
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

    fuzzing::ScratchRoot m_root;
    std::unique_ptr<ce::Device> m_device;
    ce::Device::HostScope m_scope;
    std::unique_ptr<Parts> m_parts;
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
