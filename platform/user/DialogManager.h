#pragma once
// The dialog manager: the "Dialog" class's own procedure and the keys a dialog takes for itself.
//
// IsDialogMessage (User.h) takes every message for a dialog and its controls. Of the keys it keeps
// Tab and Shift+Tab, which move the focus between the controls with WS_TABSTOP; Enter, which presses
// the focused push button or else the dialog's default one (DM_GETDEFID, else the BS_DEFPUSHBUTTON
// button, else IDOK); and Escape, which is IDCANCEL. A control that wants one of these keys says so
// in its answer to WM_GETDLGCODE, and gets it like every other key; the arrows are always the
// control's. An edit wants characters and arrows, not Enter; an open combo box wants Enter and Escape.
//
// DefDlgProc paints the dialog's background in the dialog colour and answers WM_CTLCOLORDLG and
// WM_CTLCOLORSTATIC with it, so controls sit on the dialog's own colour unless the program says
// otherwise.

#include "platform/kernel/Types.h"
#include "platform/user/User.h"

namespace ce {

// The class of every dialog window, there for every process from boot; its procedure is DefDlgProc.
inline constexpr const char16_t* WC_DIALOG = u"Dialog";

// wParam the key (for WM_KEYDOWN), lParam the MSG being looked at, or 0 when asked in general.
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;

inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004; // the key in the MSG given, whatever it is
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;   // an edit: its text is selected when tabbed to
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// The default push button: DM_GETDEFID answers MAKELONG(id, DC_HASDEFID), or 0 when there is none.
// DM_SETDEFID (wParam the id) makes another button the default one, restyling both.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;

// The extra bytes of a "Dialog" window: DWL_MSGRESULT, DWL_DLGPROC and DWL_USER.
inline constexpr int DWL_DLGPROC = 4;
inline constexpr int DWL_USER = 8;
inline constexpr int DLGWINDOWEXTRA = 12;

// The background a dialog and its static controls have unless the program paints its own.
inline constexpr COLORREF kDialogColour = 0x00FFFFFF;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The next (or, with `previous`, the one before) visible, enabled control with WS_TABSTOP after
// `control` among the dialog's children, round from either end; `control` itself when it is the only
// one, null when the dialog has none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

} // namespace ce
