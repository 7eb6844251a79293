#pragma once
// The platform's own message box: a small modal box that the platform draws over the owner, with a
// caption, an icon for the kind of message, the text wrapped to the box and a row of buttons. The
// box runs its own message loop on the calling thread with the owner disabled, and answers the id of
// the button chosen: tapped, or taken with the soft keys (the left one the first button, the right
// one the last), Enter (the default button) or Escape (Cancel, or OK when OK is the only button).

#include "platform/kernel/Types.h"

namespace ce {

// The buttons, in the low four bits of the type.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;

// The icon, in the next four bits.
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;

// Which button Enter takes.
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFMASK = 0x00000F00;

inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

// The box's window class, for scripts and tests that look for it.
inline constexpr const char16_t* kMessageBoxClass = u"MessageBox";

// Shows the box and waits for an answer: IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES or IDNO
// (UserExtras.h). 0 when the box cannot be made. A null caption shows "Error", as the phone does.
int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

} // namespace ce
