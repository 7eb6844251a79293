#pragma once
// The lock screen's watch on the phone's calls. From window creation to window destruction it
// monitors every line device, and its callback, which runs on the telephony service's thread, only
// sends LSM_CALLSTARTED, LSM_CALLCONNECTED and LSM_CALLENDED to the lock window. Between lock-down and unlock it keeps
// the phone program's incoming-call window from covering the lock screen by replacing that window's
// procedure, and it silences the new-SMS notification's bit 8 of "Options", giving both back at
// unlock. Answer and Ignore reach the phone program through that window's first child.
//
// The phone program's windows are found by their title and class each time, never kept by handle:
// the phone program may have made them anew since.

#include "platform/kernel/Types.h"
#include "platform/services/telephony/Line.h"

#include <memory>
#include <string>
#include <vector>

namespace lockveil {

// Found by their text and class, as the phone program makes them.
inline constexpr std::u16string_view kPhoneTitleWord = u"Phone";
inline constexpr std::u16string_view kIncomingTitleWord = u"Incoming";
inline constexpr const char16_t* kCallerContactClass = u"MS_PHONE_CALERTCONTACT";
inline constexpr const char16_t* kSoftKeyClass = u"MS_SOFTKEY_CE_1.0";
inline constexpr int kPhoneTitleChars = 250;
inline constexpr int kCallerTextChars = 260;

// What the phone program's call pane takes: a soft key press opens with wParam 1 and closes with 0,
// and the command in between answers (1) or ignores (2).
inline constexpr ce::UINT kSoftKeyPressMessage = 0x4401;
inline constexpr ce::WPARAM kAnswerCommand = 1;
inline constexpr ce::WPARAM kIgnoreCommand = 2;

// The phone's Talk and End buttons, which belong to the call while one is offered.
inline constexpr ce::UINT kTalkKey = 0x72; // VK_F3
inline constexpr ce::UINT kEndKey = 0x73;  // VK_F4

// The new-SMS notification class and the bit of its "Options" that the lock screen clears.
inline constexpr const char16_t* kSmsNotificationKey =
    u"ControlPanel\\Notifications\\{A877D65B-239C-47a7-9304-0D347F580408}";
inline constexpr const char16_t* kNotificationOptionsValue = u"Options";
inline constexpr ce::DWORD kNotificationSilencedBit = 8;

// The first top-level window, in z-order, whose title (its first 250 characters) holds both
// "Phone" and "Incoming"; null when there is none.
ce::HWND FindPhoneCallWindow();
// The first descendant of `parent`, depth first, whose class is `className` ignoring case.
ce::HWND FindDescendantOfClass(ce::HWND parent, std::u16string_view className);

// Whether the lock screen still holds the call window, shared with the procedure it put there.
struct CallWindowHold;

class CallMonitor {
public:
    CallMonitor() = default;
    ~CallMonitor();
    CallMonitor(const CallMonitor&) = delete;
    CallMonitor& operator=(const CallMonitor&) = delete;

    // At window creation: every line device is opened for monitoring; calls are reported to
    // `lockWindow`. When the line service cannot be initialised, nothing is monitored.
    void Initialise(ce::HINSTANCE instance, ce::HWND lockWindow);
    // At window destruction: the lines are closed and the service shut down.
    void Shutdown();
    // At lock-down: the notification bit is cleared, then the call window given back and taken over.
    void LockDown();
    // At unlock: the notification options are restored and the call window given back.
    void Unlock();

    void TakeOver();
    void GiveBack();
    // The phone program's soft key `command`, through the call window's first child. Nothing when the
    // call window is not found.
    void PressPhoneButton(ce::WPARAM command);
    // Talk or End, captured by the lock screen, handed on to the phone program's call window as the
    // key it is; false (nothing sent) for any other key or without a call window.
    bool PassCallKey(ce::UINT key);
    // Makes the phone program's call window the foreground one, so that its program shows the call.
    void HandFrontToPhone();
    // The caller as the phone program's contact control shows it, at most 260 characters; empty when
    // there is no call window or no such control.
    const std::u16string& ReadCallerText();

    bool monitoring() const { return static_cast<bool>(m_lineApp); }
    bool taken_over() const { return static_cast<bool>(m_takenOver); }

private:
    ce::HWND m_lockWindow;
    ce::HLINEAPP m_lineApp;
    std::vector<ce::HLINE> m_lines;
    // The call window whose procedure was replaced, and its own procedure.
    ce::HWND m_takenOver;
    ce::WNDPROC m_remembered;
    std::shared_ptr<CallWindowHold> m_hold; // while taken over
    std::u16string m_callerText;
    // "Options" as lock-down found it, until unlock writes it back.
    bool m_optionsSaved = false;
    ce::DWORD m_savedOptions = 0;
};

} // namespace lockveil
