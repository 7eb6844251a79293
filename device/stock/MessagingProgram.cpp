#include "device/stock/MessagingProgram.h"

#include "device/stock/MessagingInbox.h"
#include "device/stock/Shell.h"
#include "device/stock/StockPainting.h"
#include "platform/gdi/Gdi.h"
#include "platform/registry/RegistryApi.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace travona::stock {

namespace {

constexpr ce::COLORREF kBackground = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::COLORREF kBand = ce::RGB(0x2B, 0x5B, 0x9B);
constexpr ce::COLORREF kBandText = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::COLORREF kText = ce::RGB(0x1C, 0x2A, 0x3A);
constexpr ce::COLORREF kMuted = ce::RGB(0x70, 0x80, 0x90);
constexpr ce::COLORREF kRule = ce::RGB(0xD8, 0xDE, 0xE6);
// The inbox's count changed: a message came.
constexpr ce::UINT kInboxChanged = ce::WM_USER + 1;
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

std::u16string TimeOfDay(const ce::SYSTEMTIME& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%u:%02u", t.wHour, t.wMinute);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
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
    // A message that arrives while the inbox shows appears at once.
    ce::RegistryNotifyWindow(ce::HKEY_CURRENT_USER, kInboxKey, kInboxCountValue, m_window, kInboxChanged, 0,
                             nullptr, &m_inboxNotification);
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
    case kInboxChanged:
        ce::InvalidateRect(hwnd, nullptr, ce::FALSE);
        return 0;
    case ce::WM_PAINT:
        Paint(hwnd);
        return 0;
    case ce::WM_ERASEBKGND:
        return 1;
    case ce::WM_DESTROY:
        if (m_inboxNotification)
            ce::RegistryCloseNotification(m_inboxNotification);
        m_inboxNotification = ce::HREGNOTIFY{};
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
    // Newest first: the sender and the time it came, and the text below.
    const int textLine = (kTextFont + 4) * s;
    ce::RECT footer{kMargin * s, client.bottom - textLine - kMargin * s, client.right - kMargin * s,
                    client.bottom - kMargin * s};
    int top = (kBandHeight + kMargin) * s;
    const std::vector<InboxMessage> messages = InboxMessages();
    if (messages.empty()) {
        ce::RECT line{kMargin * s, top, client.right - kMargin * s, top + textLine};
        DrawLabel(dc, u"No messages.", line, ce::DT_LEFT | ce::DT_SINGLELINE, kTextFont * s, false, kMuted);
    }
    for (auto it = messages.rbegin(); it != messages.rend() && top < footer.top; ++it) {
        ce::RECT heading{kMargin * s, top, client.right - kMargin * s, top + textLine};
        DrawLabel(dc, it->from, heading, ce::DT_LEFT | ce::DT_SINGLELINE, kTextFont * s, true, kText);
        DrawLabel(dc, TimeOfDay(it->received), heading, ce::DT_RIGHT | ce::DT_SINGLELINE, kTextFont * s, false,
                  kMuted);
        ce::RECT body{kMargin * s, top + textLine, client.right - kMargin * s, footer.top};
        const int height = MeasureLabel(dc, it->text, body, ce::DT_LEFT | ce::DT_WORDBREAK, kTextFont * s);
        body.bottom = std::min(footer.top, body.top + height);
        DrawLabel(dc, it->text, body, ce::DT_LEFT | ce::DT_WORDBREAK, kTextFont * s, false, kText);
        top = body.bottom + kMargin * s;
        ce::RECT rule{kMargin * s, top - kMargin * s / 2 - 1, client.right - kMargin * s, top - kMargin * s / 2};
        Fill(dc, rule, kRule);
    }
    DrawLabel(dc, u"Opened with: " + m_commandLine, footer, ce::DT_LEFT | ce::DT_SINGLELINE, kTextFont * s, false,
              kMuted);
    ce::EndPaint(hwnd, &ps);
}

} // namespace travona::stock
