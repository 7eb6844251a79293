#include "device/stock/MessagingProgram.h"

#include "device/stock/Shell.h"
#include "device/stock/StockPainting.h"
#include "platform/gdi/Gdi.h"
#include "platform/registry/RegistryApi.h"
#include "platform/user/User.h"

#include <algorithm>

namespace travona::stock {

namespace {

constexpr ce::COLORREF kBackground = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::COLORREF kBand = ce::RGB(0x2B, 0x5B, 0x9B);
constexpr ce::COLORREF kBandText = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::COLORREF kText = ce::RGB(0x1C, 0x2A, 0x3A);
constexpr int kBandHeight = 28; // at the first scale
constexpr int kMargin = 6;
constexpr int kTitleFont = 13;
constexpr int kTextFont = 11;


void RecordStart(const std::u16string& commandLine) {
    ce::HKEY key;
    if (ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, kMessagingRecordKey, 0, nullptr,
                           ce::REG_OPTION_NON_VOLATILE, ce::KEY_WRITE, nullptr, &key,
                           nullptr) != ce::ERROR_SUCCESS)
        return;
    ce::DWORD starts = 0;
    ce::DWORD size = sizeof starts;
    ce::DWORD type = 0;
    if (ce::RegQueryValueEx(key, kMessagingStartsValue, nullptr, &type, reinterpret_cast<ce::BYTE*>(&starts),
                            &size) != ce::ERROR_SUCCESS ||
        type != ce::REG_DWORD)
        starts = 0;
    ++starts;
    ce::RegSetValueEx(key, kMessagingCommandLineValue, 0, ce::REG_SZ,
                      reinterpret_cast<const ce::BYTE*>(commandLine.c_str()),
                      static_cast<ce::DWORD>((commandLine.size() + 1) * sizeof(char16_t)));
    ce::RegSetValueEx(key, kMessagingStartsValue, 0, ce::REG_DWORD,
                      reinterpret_cast<const ce::BYTE*>(&starts), sizeof starts);
    ce::RegCloseKey(key);
}

} // namespace

MessagingProgram::MessagingProgram(ce::HINSTANCE instance, std::u16string commandLine)
    : m_instance(instance), m_commandLine(std::move(commandLine)) {}

bool MessagingProgram::Create() {
    ce::WNDCLASS wc;
    wc.hInstance = m_instance;
    wc.lpszClassName = kMessagingClass;
    wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
        return WindowProc(h, m, w, l);
    };
    ce::RegisterClass(&wc);
    const int width = ce::GetSystemMetrics(ce::SM_CXSCREEN);
    const int height = ce::GetSystemMetrics(ce::SM_CYSCREEN);
    const int bar = TaskbarHeight(width, height);
    m_window = ce::CreateWindowEx(0, kMessagingClass, kMessagingTitle, 0, 0, bar, width, height - bar,
                                  ce::HWND{}, ce::HMENU{}, m_instance, nullptr);
    if (!m_window)
        return false;
    ce::ShowWindow(m_window, ce::SW_SHOWNORMAL);
    ce::SetForegroundWindow(m_window);
    return true;
}

int MessagingProgram::Run() {
    ce::MSG msg;
    while (ce::GetMessage(&msg, ce::HWND{}, 0, 0)) {
        ce::TranslateMessage(&msg);
        ce::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int MessagingProgram::Main(ce::HINSTANCE instance, const std::u16string& commandLine, int) {
    RecordStart(commandLine);
    if (ce::HWND running = ce::FindWindow(kMessagingClass, nullptr)) {
        ce::ShowWindow(running, ce::SW_SHOWNORMAL);
        ce::SetForegroundWindow(running);
        return 0;
    }
    MessagingProgram program(instance, commandLine);
    if (!program.Create())
        return 1;
    return program.Run();
}

ce::LRESULT MessagingProgram::WindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam,
                                         ce::LPARAM lParam) {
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

void MessagingProgram::Paint(ce::HWND hwnd) {
    ce::PAINTSTRUCT ps;
    ce::HDC dc = ce::BeginPaint(hwnd, &ps);
    ce::RECT client;
    ce::GetClientRect(hwnd, &client);
    const int s = StockScale();
    Fill(dc, client, kBackground);
    ce::RECT band{0, 0, client.right, kBandHeight * s};
    Fill(dc, band, kBand);
    band.left += kMargin * s;
    DrawLabel(dc, u"Text Messages: Inbox", band, ce::DT_LEFT | ce::DT_VCENTER | ce::DT_SINGLELINE,
              kTitleFont * s, true, kBandText);
    ce::RECT body{kMargin * s, (kBandHeight + kMargin) * s, client.right - kMargin * s, client.bottom};
    DrawLabel(dc, u"Opened with: " + m_commandLine, body, ce::DT_LEFT | ce::DT_WORDBREAK, kTextFont * s,
              false, kText);
    ce::EndPaint(hwnd, &ps);
}

} // namespace travona::stock
