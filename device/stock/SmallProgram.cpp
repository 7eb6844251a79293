/*
 * Draws a titled text window under the taskbar and runs its message loop. A program builds a
 * SmallProgram, calls Create and then Run, which returns after the window is destroyed. Messages
 * pass through OnMessage first, so a derived program can take one before the default handling;
 * painting goes from Paint to the replaceable PaintBody. The current Look is the shared state:
 * Show swaps it and the next paint draws it.
 */
#include "device/stock/SmallProgram.h"

#include "device/stock/Shell.h"
#include "device/stock/StockPainting.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace travona::stock {

namespace {

constexpr ce::COLORREF kBackground = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::COLORREF kBand = ce::RGB(0x2B, 0x5B, 0x9B);
constexpr ce::COLORREF kBandText = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::COLORREF kText = ce::RGB(0x1C, 0x2A, 0x3A);
constexpr int kBandHeight = 28; // at the first scale
constexpr int kLineHeight = 16;
constexpr int kMargin = 6;
constexpr int kTitleFont = 13;
constexpr int kTextFont = 11;

} // namespace

SmallProgram::SmallProgram(ce::HINSTANCE instance, Look look) : m_instance(instance), m_look(std::move(look)) {}

bool SmallProgram::Create() {
    ce::WNDCLASS wc;
    wc.hInstance = m_instance;
    wc.lpszClassName = m_look.window_class.c_str();
    // Captures this, so the object must stay alive for as long as the window exists.
    wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) { return WindowProc(h, m, w, l); };
    ce::RegisterClass(&wc);
    const int width = ce::GetSystemMetrics(ce::SM_CXSCREEN);
    const int height = ce::GetSystemMetrics(ce::SM_CYSCREEN);
    const int bar = TaskbarHeight(width, height);
    // Messages sent during creation reach OnMessage before m_window is assigned, so an override
    // cannot rely on window() there yet.
    m_window = ce::CreateWindowEx(0, m_look.window_class.c_str(), m_look.title.c_str(), 0, 0, bar, width, height - bar,
                                  ce::HWND{}, ce::HMENU{}, m_instance, nullptr);
    if (!m_window)
        return false;
    ce::ShowWindow(m_window, ce::SW_SHOWNORMAL);
    ce::SetForegroundWindow(m_window);
    return true;
}

int SmallProgram::Run() {
    ce::MSG msg;
    while (ce::GetMessage(&msg, ce::HWND{}, 0, 0)) {
        ce::TranslateMessage(&msg);
        ce::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

// The window keeps the class it was made with; title, heading and lines change. No erase is asked
// for because Paint fills the whole client area.
void SmallProgram::Show(Look look) {
    m_look = std::move(look);
    ce::SetWindowText(m_window, m_look.title.c_str());
    ce::InvalidateRect(m_window, nullptr, ce::FALSE);
}

ce::HWND SmallProgram::BringForward(const std::u16string& windowClass) {
    const ce::HWND running = ce::FindWindow(windowClass.c_str(), nullptr);
    if (running) {
        ce::ShowWindow(running, ce::SW_SHOWNORMAL);
        ce::SetForegroundWindow(running);
    }
    return running;
}

bool SmallProgram::OnMessage(ce::UINT, ce::WPARAM, ce::LPARAM, ce::LRESULT&) { return false; }

ce::LRESULT SmallProgram::WindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
    // An override that takes WM_DESTROY must post the quit message itself, or Run keeps waiting.
    if (ce::LRESULT result = 0; OnMessage(message, wParam, lParam, result))
        return result;
    switch (message) {
    case ce::WM_PAINT:
        Paint(hwnd);
        return 0;
    case ce::WM_ERASEBKGND:
        return 1;
    case ce::WM_DESTROY:
        ce::PostQuitMessage(0);
        return 0;
    default:
        return ce::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void SmallProgram::Paint(ce::HWND hwnd) {
    ce::PAINTSTRUCT ps;
    ce::HDC dc = ce::BeginPaint(hwnd, &ps);
    ce::RECT client;
    ce::GetClientRect(hwnd, &client);
    const int s = StockScale();
    Fill(dc, client, kBackground);
    ce::RECT band{0, 0, client.right, kBandHeight * s};
    Fill(dc, band, kBand);
    band.left += kMargin * s;
    DrawLabel(dc, m_look.heading, band, ce::DT_LEFT | ce::DT_VCENTER | ce::DT_SINGLELINE | ce::DT_NOPREFIX,
              kTitleFont * s, true, kBandText);
    PaintBody(dc, client, (kBandHeight + kMargin) * s);
    ce::EndPaint(hwnd, &ps);
}

// Lines are neither wrapped nor scrolled. At scale 1 the first row starts at 28 + 6 = 34, so a
// client area 294 high takes 17 rows, the last starting at 290 and cut off at the edge; further
// lines are left out.
void SmallProgram::PaintBody(ce::HDC dc, const ce::RECT& client, int top) {
    const int s = StockScale();
    for (const auto& line : m_look.lines) {
        if (top >= client.bottom)
            break;
        ce::RECT row{kMargin * s, top, client.right - kMargin * s, top + kLineHeight * s};
        DrawLabel(dc, line, row, ce::DT_LEFT | ce::DT_VCENTER | ce::DT_SINGLELINE | ce::DT_NOPREFIX, kTextFont * s,
                  false, kText);
        top += kLineHeight * s;
    }
}

} // namespace travona::stock
