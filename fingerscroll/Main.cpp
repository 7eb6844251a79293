#include "fingerscroll/Main.h"

#include "fingerscroll/Engine.h"
#include "fingerscroll/HiddenWindow.h"
#include "fingerscroll/SwipedeckNames.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/User.h"

#include <array>

namespace swipedeck {

namespace {

// A handle with its lowest bit set brings the window forward together with the windows it owns.
constexpr std::uint32_t kForegroundWithOwned = 0x1;
constexpr ce::DWORD kModulePathChars = 1024;

// Ends the engine however the program ends. A process ended from outside (the phone shutting down)
// unwinds through here without its hidden window's destruction; the other programs' windows must
// not keep Swipedeck's procedure, nor Swipedeck theirs, once it is gone.
class EngineStop {
public:
    explicit EngineStop(std::shared_ptr<Engine> engine) : m_engine(std::move(engine)) {}
    ~EngineStop() { m_engine->Abandon(); }
    EngineStop(const EngineStop&) = delete;
    EngineStop& operator=(const EngineStop&) = delete;

private:
    std::shared_ptr<Engine> m_engine;
};

// Swipedeck's own folder, up to and including the last backslash.
std::u16string ProgramFolder() {
    std::array<char16_t, kModulePathChars> path{};
    const ce::DWORD length = ce::GetModuleFileName(ce::HMODULE{}, path.data(), kModulePathChars);
    std::u16string folder(path.data(), length);
    folder.resize(folder.find_last_of(u'\\') == std::u16string::npos ? 0 : folder.find_last_of(u'\\') + 1);
    return folder;
}

} // namespace

int ProgramMain(ce::HINSTANCE instance, const std::u16string&, int) {
    ce::SHInitExtraControls();

    // The window stays untitled so that task lists, which go by titles, never show it; the class is
    // Swipedeck's own, so the class alone finds a running copy.
    if (ce::HWND running = ce::FindWindow(kWindowClass, nullptr)) {
        ce::SetForegroundWindow(ce::HWND{running.value | kForegroundWithOwned});
        return 0;
    }

    // The class's procedure shares the window object, so a message that arrives while the window
    // manager tears the window down still finds it alive.
    auto window = std::make_shared<HiddenWindow>();
    ce::WNDCLASS wc;
    wc.style = ce::CS_HREDRAW | ce::CS_VREDRAW;
    wc.lpfnWndProc = [window](ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
        return window->WindowProc(hwnd, message, wParam, lParam);
    };
    wc.hInstance = instance;
    wc.hbrBackground = ce::GetStockObject(ce::WHITE_BRUSH);
    wc.lpszClassName = kWindowClass;
    if (!ce::RegisterClass(&wc))
        return 0;

    const ce::HWND hwnd = ce::CreateWindow(kWindowClass, u"", 0, 0, 0, 0, 0, ce::HWND{}, ce::HMENU{}, instance, nullptr);
    if (!hwnd)
        return 0;
    ce::ShowWindow(hwnd, ce::SW_HIDE);
    ce::UpdateWindow(hwnd);

    Engine::Settings settings;
    settings.hiddenWindow = hwnd;
    settings.programFolder = ProgramFolder();
    settings.configPath = settings.programFolder + kConfigFileName;
    std::shared_ptr<Engine> engine = Engine::Start(std::move(settings));
    window->set_engine(engine);
    ce::SetProcessObject(engine);
    const EngineStop stop(engine);

    ce::MSG msg;
    while (ce::GetMessage(&msg, ce::HWND{}, 0, 0)) {
        ce::TranslateMessage(&msg);
        ce::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

} // namespace swipedeck
