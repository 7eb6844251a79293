#include "contactpicture/Main.h"

#include "contactpicture/FacefetchWindow.h"
#include "contactpicture/RequesterHandle.h"
#include "platform/gdi/Gdi.h"
#include "shared/ContactContract.h"

#include <memory>

namespace facefetch {

namespace {

// A handle with its lowest bit set brings the window forward together with the windows it owns.
constexpr std::uint32_t kForegroundWithOwned = 0x1;

} // namespace

int ProgramMain(ce::HINSTANCE instance, const std::u16string& commandLine, int) {
    const ce::HWND requester = ParseRequesterHandle(commandLine);

    // One instance: a second start only brings the first forward, which keeps its own requester.
    if (ce::HWND running = ce::FindWindow(travona::kFacefetchWindowName, travona::kFacefetchWindowName)) {
        ce::SetForegroundWindow(ce::HWND{running.value | kForegroundWithOwned});
        return 0;
    }

    // The class's procedure shares the window object, so a message that arrives while the window
    // manager tears the window down still finds it alive.
    auto window = std::make_shared<FacefetchWindow>(requester);
    ce::WNDCLASS wc;
    wc.style = ce::CS_HREDRAW | ce::CS_VREDRAW;
    wc.lpfnWndProc = [window](ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
        return window->WindowProc(hwnd, message, wParam, lParam);
    };
    wc.hInstance = instance;
    wc.hbrBackground = ce::GetStockObject(ce::WHITE_BRUSH);
    wc.lpszClassName = travona::kFacefetchWindowName;
    if (!ce::RegisterClass(&wc))
        return 0;

    ce::HWND hwnd = ce::CreateWindow(travona::kFacefetchWindowName, travona::kFacefetchWindowName,
                                     ce::WS_VISIBLE, ce::CW_USEDEFAULT, ce::CW_USEDEFAULT, ce::CW_USEDEFAULT,
                                     ce::CW_USEDEFAULT, ce::HWND{}, ce::HMENU{}, instance, nullptr);
    if (!hwnd)
        return 0;
    ce::ShowWindow(hwnd, ce::SW_HIDE);
    ce::UpdateWindow(hwnd);

    ce::MSG msg;
    while (ce::GetMessage(&msg, ce::HWND{}, 0, 0)) {
        ce::TranslateMessage(&msg);
        ce::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

} // namespace facefetch
