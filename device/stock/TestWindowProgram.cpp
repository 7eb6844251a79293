/*
 * Runs a process that shows a single test window described by its command line.
 * TestWindowCommandLine and ParseTestWindowCommandLine are the two ends of one text format and
 * must change together. TestWindowMain parses the line, creates the window and runs the message
 * loop, while the window procedure logs selected messages before acting on them. Destroying the
 * window posts the quit message that ends the loop.
 */
#include "device/stock/TestWindowProgram.h"

#include "device/stock/Shell.h"
#include "device/stock/StandInLog.h"
#include "device/stock/StockPainting.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/Device.h"
#include "platform/user/User.h"

#include <cstdio>

namespace travona::stock {

namespace {

// A control character lets class names and titles contain spaces without escaping. The parser
// splits at the first one, so a class name must not contain it, though a title may.
constexpr char16_t kSeparator = u'\u0001';
constexpr ce::COLORREF kBackground = ce::RGB(0xF0, 0xF0, 0xE8);
constexpr ce::COLORREF kText = ce::RGB(0x30, 0x30, 0x30);
constexpr int kTextHeight = 12;

bool Logged(ce::UINT message) {
    switch (message) {
    case ce::WM_CLOSE:
    case ce::WM_ACTIVATE:
    case ce::WM_COMMAND:
    case ce::WM_KEYDOWN:
    case ce::WM_KEYUP:
        return true;
    default:
        return message >= ce::WM_USER;
    }
}

class TestWindow {
public:
    // The log name is built from the member, since the parameter has been moved from by then. This
    // relies on m_request being declared before m_logName.
    TestWindow(ce::HINSTANCE instance, TestWindowRequest request)
        : m_instance(instance), m_request(std::move(request)), m_logName(TestWindowLogName(m_request.title)) {}

    bool Create() {
        ce::WNDCLASS wc;
        wc.hInstance = m_instance;
        wc.lpszClassName = m_request.window_class.c_str();
        // The procedure captures this object, so it must outlive the window; TestWindowMain keeps
        // it on its stack until Run returns.
        wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) { return Proc(h, m, w, l); };
        if (!ce::RegisterClass(&wc))
            return false;
        const int width = ce::GetSystemMetrics(ce::SM_CXSCREEN);
        const int height = ce::GetSystemMetrics(ce::SM_CYSCREEN);
        // The window fills the screen below the taskbar: with a bar of 26 on a 240x320 screen it
        // starts at y 26 and is 294 high.
        const int bar = TaskbarHeight(width, height);
        m_window = ce::CreateWindowEx(m_request.ex_style, m_request.window_class.c_str(), m_request.title.c_str(), 0, 0,
                                      bar, width, height - bar, ce::HWND{}, ce::HMENU{}, m_instance, nullptr);
        if (!m_window)
            return false;
        ce::ShowWindow(m_window, ce::SW_SHOWNORMAL);
        ce::SetForegroundWindow(m_window);
        return true;
    }

    int Run() {
        ce::MSG msg;
        while (ce::GetMessage(&msg, ce::HWND{}, 0, 0)) {
            ce::TranslateMessage(&msg);
            ce::DispatchMessage(&msg);
        }
        return static_cast<int>(msg.wParam);
    }

private:
    ce::LRESULT Proc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
        // Logged before it is handled, so a close request is recorded even when the window stays
        // open.
        if (Logged(message))
            ce::CurrentDevice().service<StandInLog>().Record(m_logName, message, wParam, lParam);
        switch (message) {
        case ce::WM_CLOSE:
            // The message never reaches DefWindowProc, which would destroy the window in spite of
            // the keep flag.
            if (!m_request.keep)
                ce::DestroyWindow(hwnd);
            return 0;
        case ce::WM_DESTROY:
            ce::PostQuitMessage(0);
            return 0;
        case ce::WM_PAINT:
            Paint(hwnd);
            return 0;
        case ce::WM_ERASEBKGND:
            // Reports the background as erased; Paint fills the whole client area itself, which
            // avoids a flash between the two.
            return 1;
        default:
            return message >= ce::WM_USER ? 0 : ce::DefWindowProc(hwnd, message, wParam, lParam);
        }
    }

    void Paint(ce::HWND hwnd) {
        ce::PAINTSTRUCT ps;
        ce::HDC dc = ce::BeginPaint(hwnd, &ps);
        ce::RECT client;
        ce::GetClientRect(hwnd, &client);
        Fill(dc, client, kBackground);
        DrawLabel(dc, m_request.title, client, ce::DT_CENTER | ce::DT_VCENTER | ce::DT_SINGLELINE | ce::DT_NOPREFIX,
                  kTextHeight * StockScale(), true, kText);
        ce::EndPaint(hwnd, &ps);
    }

    ce::HINSTANCE m_instance;
    TestWindowRequest m_request;
    std::string m_logName;
    ce::HWND m_window;
};

} // namespace

std::u16string TestWindowCommandLine(const TestWindowRequest& request) {
    char style[16];
    // The parser counts on exactly eight upper-case digits. A style of 8 with keep and class
    // Dialog gives "00000008 keep Dialog", then the separator and the title.
    std::snprintf(style, sizeof style, "%08X", request.ex_style);
    const std::string head = std::string(style) + (request.keep ? " keep " : " close ");
    return std::u16string(head.begin(), head.end()) + request.window_class + kSeparator + request.title;
}

std::optional<TestWindowRequest> ParseTestWindowCommandLine(const std::u16string& commandLine) {
    constexpr std::size_t kStyleDigits = 8;
    // The length test comes first so that the index after the digits is known to exist.
    if (commandLine.size() < kStyleDigits + 2 || commandLine[kStyleDigits] != u' ')
        return std::nullopt;
    TestWindowRequest request;
    for (std::size_t i = 0; i < kStyleDigits; ++i) {
        const char16_t c = commandLine[i];
        const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        // Each digit moves the earlier ones up four bits, so eight of them fill the 32 bits
        // exactly.
        request.ex_style = (request.ex_style << 4) | static_cast<ce::DWORD>(digit);
    }
    std::u16string_view rest = std::u16string_view(commandLine).substr(kStyleDigits + 1);
    if (rest.starts_with(u"keep "))
        request.keep = true;
    else if (!rest.starts_with(u"close "))
        return std::nullopt;
    // The lengths of "keep " and "close ", each with its space.
    rest.remove_prefix(request.keep ? 5 : 6);
    const auto separator = rest.find(kSeparator);
    // A missing separator or an empty class is refused; an empty title is accepted.
    if (separator == std::u16string_view::npos || separator == 0)
        return std::nullopt;
    request.window_class = std::u16string(rest.substr(0, separator));
    request.title = std::u16string(rest.substr(separator + 1));
    return request;
}

std::string TestWindowLogName(const std::u16string& title) {
    std::string quoted;
    // Quotes are doubled, so the title a"b gives window "a""b". Working on UTF-8 bytes is sound
    // because no part of a multi-byte character equals a quote.
    for (char c : ce::WideToUtf8(title))
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return "window \"" + quoted + "\"";
}

int TestWindowMain(ce::HINSTANCE instance, const std::u16string& commandLine, int) {
    auto request = ParseTestWindowCommandLine(commandLine);
    if (!request)
        return 1;
    TestWindow window(instance, std::move(*request));
    if (!window.Create())
        return 1;
    return window.Run();
}

} // namespace travona::stock
