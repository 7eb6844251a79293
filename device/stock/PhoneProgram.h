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
// connected.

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
    enum class Shown { Nothing, Ringing, Connected };

    ce::LRESULT CallWindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT PaneProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT ContactProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
    ce::LRESULT SoftKeyProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);

    void WatchLine();
    // Brings the windows in line with the call as the telephony service has it now.
    void Sync();
    void ComeForward();
    void HideCall();
    void Command(ce::WORD command);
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
    Shown m_shown = Shown::Nothing;
    // The soft-key bar whose key press is under way (between the two 0x4401 messages), or null.
    ce::HWND m_pressingBar;
};

} // namespace travona::stock
