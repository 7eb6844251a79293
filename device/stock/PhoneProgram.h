#pragma once
// The phone's own phone program, "\Windows\cprog.exe", running from boot. It owns the line's calls
// and keeps, from its start, a hidden top-level incoming-call window titled "Phone - Incoming" whose
// one child, the call pane, holds the caller's contact control, plus the soft-key bar, a top-level
// window of its own. When a call rings it shows the call window, activates it and goes on bringing it
// to the front every second for as long as the call rings, as the phone's program does; a program
// that must stay in front (the lock screen) has to take the window over to keep it back.
//
// The call pane takes the soft keys' commands: message 0x4401 with wParam 1 and the soft-key bar in
// lParam opens a press of a soft key and wParam 0 closes it; WM_COMMAND 1 answers the ringing call
// (it is connected) and 2 ignores it (the ringing stops; the call stays offered until the caller
// hangs up). Tapping the bar does the same: Answer on its left half, Ignore on its right, End while
// connected. An ignored call keeps its caller in the contact control until the call ends.
//
// Talk and End, the phone's hardware buttons, are the phone program's while a call is on the line:
// it holds them as hot keys for the call's length, and takes them as key messages on its call window
// from whoever holds them instead (the shell, or the lock screen during a call). Talk answers a
// ringing call; End ends the call, ringing or connected.

#include "platform/kernel/Types.h"
#include "platform/services/telephony/Line.h"

#include <string>

namespace travona::stock {

inline constexpr const char16_t* kPhoneExe = u"\\Windows\\cprog.exe";
inline constexpr const char16_t* kPhoneCallTitle = u"Phone - Incoming";
inline constexpr const char16_t* kPhoneCallClass = u"PhoneCallWindow";
inline constexpr const char16_t* kPhoneCallPaneClass = u"PhoneCallPane";
inline constexpr const char16_t* kCallerContactClass = u"MS_PHONE_CALERTCONTACT";
inline constexpr const char16_t* kSoftKeyClass = u"MS_SOFTKEY_CE_1.0";

inline constexpr ce::UINT kSoftKeyPressMessage = 0x4401;
inline constexpr ce::WPARAM kSoftKeyPressBegins = 1;
inline constexpr ce::WPARAM kSoftKeyPressEnds = 0;
inline constexpr ce::WORD kAnswerCommand = 1;
inline constexpr ce::WORD kIgnoreCommand = 2;

// The hardware buttons of a call.
inline constexpr ce::UINT kTalkKey = 0x72; // VK_F3
inline constexpr ce::UINT kEndKey = 0x73;  // VK_F4

// How often a ringing call's window comes to the front again.
inline constexpr ce::UINT kComeForwardPeriod = 1000;

class PhoneProgram {
public:
    explicit PhoneProgram(ce::HINSTANCE instance);
    ~PhoneProgram();
    PhoneProgram(const PhoneProgram&) = delete;
    PhoneProgram& operator=(const PhoneProgram&) = delete;

    // Makes the windows and starts watching the line; false when the windows cannot be made.
    bool Create();
    int Run();

    // The program image's entry. A second start leaves the running one alone and ends.
    static int Main(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

private:
    // What the call window shows: no call, a ringing call, one ignored (hidden, the caller kept), or
    // a connected one.
    enum class Shown { Nothing, Ringing, Ignored, Connected };

    ce::LRESULT CallWindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT PaneProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT ContactProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT SoftKeyProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);

    void WatchLine();
    // Brings the windows in line with the call as the telephony service has it now.
    void Sync();
    void ComeForward();
    // Shows the call window whole in its place, without making it the foreground window.
    void PlaceCallWindow();
    void HideCall();
    void Command(ce::WORD command);
    // Talk or End, from a hot key or a key message; other keys are not the phone's.
    bool HardwareKey(ce::UINT key);
    void HoldCallKeys(bool hold);
    void PaintPane(ce::HWND hwnd);
    void PaintContact(ce::HWND hwnd);
    void PaintSoftKeys(ce::HWND hwnd);
    ce::RECT CallArea() const;
    ce::RECT SoftKeyArea() const;

    ce::HINSTANCE m_instance;
    ce::HWND m_callWindow;
    ce::HWND m_pane;
    ce::HWND m_contact;
    ce::HWND m_softKeys;
    ce::HLINEAPP m_lineApp;
    ce::HLINE m_line;
    bool m_lineOpen = false;
    bool m_holdingKeys = false;
    Shown m_shown = Shown::Nothing;
    // The soft-key bar whose key press is under way (between the two 0x4401 messages), or null.
    ce::HWND m_pressingBar;
};

} // namespace travona::stock
