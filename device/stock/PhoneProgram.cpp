/*
 * Turns the state of the telephony service's call into what is on screen. A line callback posts a
 * message to the call pane, and Sync then reads the call afresh, maps it to one of the Shown
 * states and shows, hides or repaints the windows. Soft keys, pane commands and the Talk and End
 * buttons act on the service, and the windows follow from the state it then reports, not from the
 * key pressed. m_shown is the state that the window procedures and painters share, so it has to be
 * set before a window is activated or repainted. Create builds the windows before it watches the
 * line, and Run then dispatches their messages.
 */
#include "device/stock/PhoneProgram.h"

#include "device/stock/Shell.h"
#include "device/stock/StockPainting.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/services/telephony/LineCalls.h"
#include "platform/services/telephony/TelephonyService.h"
#include "platform/user/User.h"

#include <algorithm>

namespace travona::stock {

namespace {

// Posted to the call pane by the line callback: the call changed, look again.
constexpr ce::UINT kCallChanged = ce::WM_USER + 1;
// A timer of the pane, not of the call window, so SetTimer and KillTimer must both name m_pane
// with this id.
constexpr ce::UINT TIMER_COME_FORWARD = 1;

constexpr ce::COLORREF kCallBackground = ce::RGB(0x12, 0x2E, 0x52);
constexpr ce::COLORREF kSoftKeyBackground = ce::RGB(0x0A, 0x1A, 0x30);
constexpr ce::COLORREF kWhite = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::COLORREF kStatusText = ce::RGB(0xA8, 0xC8, 0xF0);

// Lengths at the first scale; twice these on screens of 480 pixels and more.
constexpr int kMargin = 8;
// At the first scale the status line covers 12 to 32 and the contact 48 to 120, which leaves 16
// pixels between them. Changing one top or height means checking the other pair.
constexpr int kStatusTop = 12;
constexpr int kStatusHeight = 20;
constexpr int kContactTop = 48;
constexpr int kContactHeight = 72;
constexpr int kStatusFont = 13;
constexpr int kContactFont = 16;
constexpr int kSoftKeyFont = 12;

ce::TelephonyService& Telephony() {
    return ce::CurrentDevice().service<ce::TelephonyService>();
}


// The caller as the phone shows it: the name over the number when the caller is known.
std::u16string CallerText(const ce::TelephonyService::Call& call) {
    // A caller "Ann" with number "555" gives two lines, "Ann" and "555"; without a name the number
    // stands alone. The line break needs a painter that draws more than one line, as PaintContact
    // does.
    return call.name.empty() ? call.number : call.name + u"\r\n" + call.number;
}

} // namespace

PhoneProgram::PhoneProgram(ce::HINSTANCE instance) : m_instance(instance) {}

PhoneProgram::~PhoneProgram() {
    // The line is closed before the registration it was opened under is shut down. Either step is
    // skipped when WatchLine did not get that far.
    if (m_lineOpen)
        ce::lineClose(m_line);
    if (m_lineApp)
        ce::lineShutdown(m_lineApp);
    // The pane and the contact control are not listed because they are destroyed with the call
    // window, their ancestor. A window that Create failed to make is null and is passed over.
    for (ce::HWND window : {m_softKeys, m_callWindow})
        if (window)
            ce::DestroyWindow(window);
}

bool PhoneProgram::Create() {
    ce::WNDCLASS wc;
    wc.hInstance = m_instance;
    // One WNDCLASS serves four registrations, with just the name and the procedure changed between
    // them. The procedure captures this, so the object has to stay at its address for as long as
    // its windows can receive messages.
    const auto registerClass = [&](const char16_t* name, auto handler) {
        wc.lpszClassName = name;
        wc.lpfnWndProc = [this, handler](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
            return (this->*handler)(h, m, w, l);
        };
        ce::RegisterClass(&wc);
    };
    registerClass(kPhoneCallClass, &PhoneProgram::CallWindowProc);
    registerClass(kPhoneCallPaneClass, &PhoneProgram::PaneProc);
    registerClass(kCallerContactClass, &PhoneProgram::ContactProc);
    registerClass(kSoftKeyClass, &PhoneProgram::SoftKeyProc);

    // Made hidden, and kept for the program's whole life, so that others find it before any call.
    const ce::RECT area = CallArea();
    m_callWindow = ce::CreateWindowEx(0, kPhoneCallClass, kPhoneCallTitle, 0, area.left, area.top,
                                      area.right - area.left, area.bottom - area.top, ce::HWND{}, ce::HMENU{},
                                      m_instance, nullptr);
    // Checked at once, because the pane needs this window as its parent. The other three handles
    // are checked together further down.
    if (!m_callWindow)
        return false;
    m_pane = ce::CreateWindowEx(0, kPhoneCallPaneClass, u"", ce::WS_CHILD | ce::WS_VISIBLE, 0, 0,
                                area.right - area.left, area.bottom - area.top, m_callWindow, ce::HMENU{},
                                m_instance, nullptr);
    const int s = StockScale();
    // The contact is a child of the pane, so its position is relative to the pane. It leaves a
    // margin on both sides: 240 pixels wide at scale 1 gives 240 - 16 = 224, and 480 at scale 2
    // gives 480 - 32 = 448.
    m_contact = ce::CreateWindowEx(0, kCallerContactClass, u"", ce::WS_CHILD | ce::WS_VISIBLE, kMargin * s,
                                   kContactTop * s, area.right - area.left - 2 * kMargin * s,
                                   kContactHeight * s, m_pane, ce::HMENU{}, m_instance, nullptr);
    const ce::RECT keys = SoftKeyArea();
    m_softKeys = ce::CreateWindowEx(ce::WS_EX_TOPMOST, kSoftKeyClass, u"", 0, keys.left, keys.top,
                                    keys.right - keys.left, keys.bottom - keys.top, ce::HWND{}, ce::HMENU{},
                                    m_instance, nullptr);
    if (!m_pane || !m_contact || !m_softKeys)
        return false;
    // Watching starts before the first look, so a change that falls between the two still posts a
    // message. The look itself picks up a call that was already on the line when the program
    // started.
    WatchLine();
    Sync();
    return true;
}

int PhoneProgram::Run() {
    ce::MSG msg;
    // The null window handle takes messages for all of this thread's windows, including those the
    // line callback posts to the pane. GetMessage returns zero on WM_QUIT, whose wParam becomes
    // the exit code.
    while (ce::GetMessage(&msg, ce::HWND{}, 0, 0)) {
        ce::TranslateMessage(&msg);
        ce::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int PhoneProgram::Main(ce::HINSTANCE instance, const std::u16string&, int) {
    // The running phone program is known by its call window, which lives as long as the program.
    if (ce::FindWindow(kPhoneCallClass, kPhoneCallTitle))
        return 0;
    PhoneProgram program(instance);
    // When Create fails, the destructor removes whatever windows it had made, so no call window is
    // left behind to make a later start believe the program is running.
    if (!program.Create())
        return 1;
    return program.Run();
}

void PhoneProgram::WatchLine() {
    // The callback runs on the telephony service's thread: it only tells the pane to look again.
    const ce::HWND pane = m_pane;
    auto callback = [pane](ce::DWORD, ce::DWORD message, ce::DWORD_PTR, ce::DWORD_PTR, ce::DWORD_PTR,
                           ce::DWORD_PTR) {
        if (message == ce::LINE_APPNEWCALL || message == ce::LINE_CALLSTATE)
            ce::PostMessage(pane, kCallChanged, 0, 0);
    };
    ce::DWORD devices = 0;
    if (ce::lineInitialize(&m_lineApp, m_instance, callback, u"Phone", &devices) != 0) {
        // A failed start leaves the handle null, so the destructor has nothing to shut down.
        // Create does not treat this as an error; the windows exist, but no line callback prompts
        // Sync.
        m_lineApp = ce::HLINEAPP{};
        return;
    }
    // With no devices the && stops before lineOpen, and m_lineOpen stays false. lineOpen returns 0
    // on success, so that is the result which marks m_line as one to close.
    m_lineOpen = devices > 0 &&
                 ce::lineOpen(m_lineApp, 0, &m_line, ce::TAPI_CURRENT_VERSION, 0, 0,
                              ce::LINECALLPRIVILEGE_OWNER, ce::LINEMEDIAMODE_INTERACTIVEVOICE, nullptr) == 0;
}

void PhoneProgram::Sync() {
    const auto call = Telephony().call();
    if (call.state == ce::TelephonyService::CallState::None) {
        HideCall();
        return;
    }
    // Connected is tested first, so a call that was silenced and then answered counts as
    // connected. Any state other than None and Connected is shown as ringing, or as ignored once
    // it is silenced.
    const Shown wanted = call.state == ce::TelephonyService::CallState::Connected ? Shown::Connected
                         : call.silenced                                          ? Shown::Ignored
                                                                                  : Shown::Ringing;
    // Several notifications can arrive for one change, and Command calls Sync itself before the
    // posted message comes in. The later ones stop here, without repainting or bringing the window
    // forward again.
    if (m_shown == wanted)
        return;
    // Set before ComeForward, because activating the call window runs its WM_ACTIVATE case, which
    // shows the soft keys only if m_shown already says ringing or connected.
    m_shown = wanted;
    // The caller stays in the contact control while the call is on the line, ignored or not: others
    // read it there.
    ce::SetWindowText(m_contact, CallerText(call).c_str());
    HoldCallKeys(true);
    if (wanted == Shown::Ignored) {
        // Without stopping the timer the ignored call would keep its one-second wakeups. The keys
        // stay held although the windows go, so End can still hang up an ignored call.
        ce::KillTimer(m_pane, TIMER_COME_FORWARD);
        m_pressingBar = ce::HWND{};
        ce::ShowWindow(m_softKeys, ce::SW_HIDE);
        ce::ShowWindow(m_callWindow, ce::SW_HIDE);
        return;
    }
    // Both windows draw from m_shown, so going from ringing to connected changes the status text
    // and turns the two soft keys into one.
    ce::InvalidateRect(m_pane, nullptr, ce::FALSE);
    ce::InvalidateRect(m_softKeys, nullptr, ce::FALSE);
    ComeForward();
    if (wanted == Shown::Ringing)
        ce::SetTimer(m_pane, TIMER_COME_FORWARD, kComeForwardPeriod);
    else
        ce::KillTimer(m_pane, TIMER_COME_FORWARD);
}

void PhoneProgram::ComeForward() {
    // Placing comes first and does not activate, so the window is whole and visible by the time it
    // becomes the foreground window. The soft-key bar is not placed here; it follows from
    // WM_ACTIVATE.
    PlaceCallWindow();
    ce::SetForegroundWindow(m_callWindow);
}

void PhoneProgram::PlaceCallWindow() {
    // Whatever moved or shrank the window meanwhile, it comes back whole, above everything.
    const ce::RECT area = CallArea();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    ce::SetWindowPos(m_callWindow, ce::HWND_TOPMOST, area.left, area.top, width, height,
                     ce::SWP_SHOWWINDOW | ce::SWP_NOACTIVATE);
    // The children are laid out again from the current screen size, with the same sums as in
    // Create, so they fit if the screen has changed since. A change to the layout there belongs
    // here too.
    ce::MoveWindow(m_pane, 0, 0, width, height, ce::TRUE);
    const int s = StockScale();
    ce::MoveWindow(m_contact, kMargin * s, kContactTop * s, width - 2 * kMargin * s, kContactHeight * s,
                   ce::TRUE);
}

void PhoneProgram::HideCall() {
    // Sync comes here on each look that finds no call, including the first one from Create, so
    // these steps have to be harmless when repeated. HoldCallKeys returns at once if the keys are
    // not held.
    HoldCallKeys(false);
    ce::KillTimer(m_pane, TIMER_COME_FORWARD);
    m_shown = Shown::Nothing;
    m_pressingBar = ce::HWND{};
    ce::ShowWindow(m_softKeys, ce::SW_HIDE);
    ce::ShowWindow(m_callWindow, ce::SW_HIDE);
    // The text goes last and marks the end of the call for those who read the caller in this
    // control.
    ce::SetWindowText(m_contact, u"");
}

void PhoneProgram::Command(ce::WORD command) {
    if (command == kAnswerCommand)
        Telephony().Answer();
    else if (command == kIgnoreCommand)
        Telephony().Silence();
    else
        return;
    // The state is read back at once, so the windows change without waiting for the line callback.
    // Unknown commands have returned above and change nothing.
    Sync();
}

bool PhoneProgram::HardwareKey(ce::UINT key) {
    const auto state = Telephony().call().state;
    if (key == kTalkKey) {
        // Talk counts as handled even when nothing is ringing, so it never falls through to the
        // default procedure. An ignored call can still be answered here if the service goes on
        // reporting it as Ringing.
        if (state == ce::TelephonyService::CallState::Ringing)
            Command(kAnswerCommand);
        return true;
    }
    if (key == kEndKey) {
        // Ringing, ignored or connected: the call ends, as the caller hanging up ends it.
        if (state != ce::TelephonyService::CallState::None)
            Telephony().HangUp();
        Sync();
        return true;
    }
    return false;
}

void PhoneProgram::HoldCallKeys(bool hold) {
    // Keeps registering and unregistering in pairs, however often Sync or HideCall asks for the
    // same thing.
    if (hold == m_holdingKeys)
        return;
    m_holdingKeys = hold;
    // Without a modifier, so that they never clash with the hardware buttons' registrations by the
    // shell or the lock screen, which come first while those hold them.
    for (ce::UINT key : {kTalkKey, kEndKey}) {
        // The key code doubles as the hot key's id: Talk is registered as 0x72 under id 0x72.
        // WM_HOTKEY carries the id in wParam and WM_KEYDOWN the key code, so both can go to
        // HardwareKey unchanged.
        if (hold)
            ce::RegisterHotKey(m_callWindow, static_cast<int>(key), 0, key);
        else
            ce::UnregisterHotKey(m_callWindow, static_cast<int>(key));
    }
}

ce::RECT PhoneProgram::CallArea() const {
    const int width = ce::GetSystemMetrics(ce::SM_CXSCREEN);
    const int height = ce::GetSystemMetrics(ce::SM_CYSCREEN);
    const int bar = TaskbarHeight(width, height);
    // The area leaves one bar's height free at the top and at the bottom. With a bar of 26 on a
    // 240 by 320 screen it runs from 26 to 294. On a screen too low for that, such as 40, 40 - 26
    // = 14 would lie above the top, so the bottom becomes 27 and the window keeps a height of one
    // pixel.
    return ce::RECT{0, bar, width, std::max(bar + 1, height - bar)};
}

ce::RECT PhoneProgram::SoftKeyArea() const {
    const int width = ce::GetSystemMetrics(ce::SM_CXSCREEN);
    const int height = ce::GetSystemMetrics(ce::SM_CYSCREEN);
    // The strip that CallArea leaves free at the bottom, for example 294 to 320 with a bar of 26
    // on a screen 320 high.
    return ce::RECT{0, height - TaskbarHeight(width, height), width, height};
}

ce::LRESULT PhoneProgram::CallWindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam,
                                         ce::LPARAM lParam) {
    switch (message) {
    case ce::WM_ACTIVATE:
        // The soft keys come with the call window when it really reaches the front; so does the
        // window itself, whole, however it was put away meanwhile (the lock screen hands the front
        // back this way when it steps aside for a call).
        if (ce::LOWORD(wParam) != ce::WA_INACTIVE && (m_shown == Shown::Ringing || m_shown == Shown::Connected)) {
            // A window that is already visible is left where it is here; while the call rings, the
            // timer puts it back in place anyway.
            if (!ce::IsWindowVisible(hwnd))
                PlaceCallWindow();
            const ce::RECT keys = SoftKeyArea();
            ce::SetWindowPos(m_softKeys, ce::HWND_TOPMOST, keys.left, keys.top, keys.right - keys.left,
                             keys.bottom - keys.top, ce::SWP_SHOWWINDOW | ce::SWP_NOACTIVATE);
        }
        return 0;
    case ce::WM_SHOWWINDOW:
        // Whoever hides the call window, the soft keys go with it, as they are a separate
        // top-level window that would otherwise stay on screen.
        if (wParam == 0)
            ce::ShowWindow(m_softKeys, ce::SW_HIDE);
        return 0;
    case ce::WM_HOTKEY:
        if (HardwareKey(static_cast<ce::UINT>(wParam)))
            return 0;
        break;
    case ce::WM_KEYDOWN:
        if (HardwareKey(static_cast<ce::UINT>(wParam)))
            return 0;
        break;
    case ce::WM_ERASEBKGND:
        return 1;
    case ce::WM_CLOSE:
        // The phone program stays; closing only puts the call window away.
        ce::ShowWindow(hwnd, ce::SW_HIDE);
        return 0;
    default:
        break;
    }
    return ce::DefWindowProc(hwnd, message, wParam, lParam);
}

ce::LRESULT PhoneProgram::PaneProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
    switch (message) {
    case kCallChanged:
        Sync();
        return 0;
    case ce::WM_TIMER:
        // A WM_TIMER that was already waiting when the timer was stopped can still arrive, so the
        // state is checked again before the window is brought forward.
        if (wParam == TIMER_COME_FORWARD && m_shown == Shown::Ringing)
            ComeForward();
        return 0;
    case kSoftKeyPressMessage:
        m_pressingBar =
            wParam == kSoftKeyPressBegins ? ce::HWND{static_cast<std::uint32_t>(lParam)} : ce::HWND{};
        return 0;
    case ce::WM_COMMAND:
        Command(ce::LOWORD(wParam));
        return 0;
    case ce::WM_PAINT:
        PaintPane(hwnd);
        return 0;
    case ce::WM_ERASEBKGND:
        return 1;
    default:
        return ce::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

ce::LRESULT PhoneProgram::ContactProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
    switch (message) {
    case ce::WM_SETTEXT: {
        // The default procedure stores the text first, since PaintContact reads it back from the
        // window. The repaint asks for no erasing because the painter fills the whole client area.
        const ce::LRESULT result = ce::DefWindowProc(hwnd, message, wParam, lParam);
        ce::InvalidateRect(hwnd, nullptr, ce::FALSE);
        return result;
    }
    case ce::WM_PAINT:
        PaintContact(hwnd);
        return 0;
    case ce::WM_ERASEBKGND:
        return 1;
    default:
        return ce::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

ce::LRESULT PhoneProgram::SoftKeyProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
    switch (message) {
    case ce::WM_LBUTTONUP: {
        if (m_shown == Shown::Connected) {
            // No Sync follows here; the windows are put away when the line callback reports the
            // change and kCallChanged reaches the pane.
            Telephony().HangUp();
            return 0;
        }
        ce::RECT client;
        ce::GetClientRect(hwnd, &client);
        // On a bar 240 wide, x = 119 answers and x = 120 ignores, the same split that
        // PaintSoftKeys draws. The cast to short keeps an x left of the bar negative instead of
        // turning it into a large positive number.
        const ce::WORD command =
            static_cast<short>(ce::LOWORD(static_cast<ce::WPARAM>(lParam))) < client.right / 2
                ? kAnswerCommand
                : kIgnoreCommand;
        const auto bar = static_cast<ce::LPARAM>(hwnd.value);
        // All three are sent, not posted, so the command has been carried out in full before the
        // press is closed.
        ce::SendMessage(m_pane, kSoftKeyPressMessage, kSoftKeyPressBegins, bar);
        ce::SendMessage(m_pane, ce::WM_COMMAND, command, bar);
        ce::SendMessage(m_pane, kSoftKeyPressMessage, kSoftKeyPressEnds, bar);
        return 0;
    }
    case ce::WM_PAINT:
        PaintSoftKeys(hwnd);
        return 0;
    case ce::WM_ERASEBKGND:
        return 1;
    default:
        return ce::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void PhoneProgram::PaintPane(ce::HWND hwnd) {
    ce::PAINTSTRUCT ps;
    ce::HDC dc = ce::BeginPaint(hwnd, &ps);
    ce::RECT client;
    ce::GetClientRect(hwnd, &client);
    Fill(dc, client, kCallBackground);
    const int s = StockScale();
    const ce::RECT status{kMargin * s, kStatusTop * s, client.right - kMargin * s,
                          (kStatusTop + kStatusHeight) * s};
    DrawLabel(dc, m_shown == Shown::Connected ? u"Connected" : u"Incoming call", status,
              ce::DT_CENTER | ce::DT_VCENTER | ce::DT_SINGLELINE, kStatusFont * s, false, kStatusText);
    ce::EndPaint(hwnd, &ps);
}

void PhoneProgram::PaintContact(ce::HWND hwnd) {
    ce::PAINTSTRUCT ps;
    ce::HDC dc = ce::BeginPaint(hwnd, &ps);
    ce::RECT client;
    ce::GetClientRect(hwnd, &client);
    Fill(dc, client, kCallBackground);
    // The buffer takes 255 characters and the terminator; a longer caller text is cut off in the
    // drawing, while the control keeps it whole.
    char16_t text[256] = {};
    ce::GetWindowText(hwnd, text, static_cast<int>(std::size(text)));
    DrawLabel(dc, text, client, ce::DT_CENTER | ce::DT_WORDBREAK, kContactFont * StockScale(), true, kWhite);
    ce::EndPaint(hwnd, &ps);
}

void PhoneProgram::PaintSoftKeys(ce::HWND hwnd) {
    ce::PAINTSTRUCT ps;
    ce::HDC dc = ce::BeginPaint(hwnd, &ps);
    ce::RECT client;
    ce::GetClientRect(hwnd, &client);
    Fill(dc, client, kSoftKeyBackground);
    const int height = kSoftKeyFont * StockScale();
    const ce::UINT format = ce::DT_CENTER | ce::DT_VCENTER | ce::DT_SINGLELINE;
    if (m_shown == Shown::Connected) {
        DrawLabel(dc, u"End", client, format, height, true, kWhite);
    } else {
        // Ringing uses two halves that meet at client.right / 2. That middle has to match the one
        // in SoftKeyProc, or a label would sit over the other command.
        ce::RECT left = client;
        left.right = client.right / 2;
        ce::RECT right = client;
        right.left = client.right / 2;
        DrawLabel(dc, u"Answer", left, format, height, true, kWhite);
        DrawLabel(dc, u"Ignore", right, format, height, true, kWhite);
    }
    ce::EndPaint(hwnd, &ps);
}

} // namespace travona::stock
