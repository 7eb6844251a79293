#pragma once
// The standard controls every process has from boot, as dialog templates name them: "Button" (push
// buttons and check boxes), "Static" (a line of text), "Edit" (one line of typed text) and
// "ComboBox" (a drop-down list). Their styles, messages and the notifications they send their parent
// as WM_COMMAND (LOWORD the control's id, HIWORD the code, lParam the control), and the dialog calls
// that reach a control through its id.
//
// Each control paints with the font its parent gives it by WM_SETFONT (the controls' own face
// otherwise), asks its parent for its colours with the WM_CTLCOLOR messages, and looks disabled
// after EnableWindow(FALSE).

#include "platform/kernel/Types.h"
#include "platform/user/User.h"

namespace ce {

inline constexpr const char16_t* WC_BUTTON = u"Button";
inline constexpr const char16_t* WC_STATIC = u"Static";
inline constexpr const char16_t* WC_EDIT = u"Edit";
inline constexpr const char16_t* WC_COMBOBOX = u"ComboBox";
// The pop-up list an open combo box shows, a top-level window of its own.
inline constexpr const char16_t* WC_COMBOLBOX = u"ComboLBox";

// Colours: the parent answers with a brush for the background, and may set the DC's text colour.
// wParam the control's DC, lParam the control. No answer (0): the control's own colours.
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
// WM_CTLCOLORSTATIC (0x0138) is in User.h: statics and check boxes send it.

// ---------------------------------------------------------------------------------------------------
// Button.
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_LEFT = 0x0100;
inline constexpr DWORD BS_RIGHT = 0x0200;
inline constexpr DWORD BS_CENTER = 0x0300;
inline constexpr DWORD BS_NOTIFY = 0x4000;

inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1; // wParam BST_CHECKED or BST_UNCHECKED
inline constexpr UINT BM_GETSTATE = 0x00F2; // the check state with BST_PUSHED and BST_FOCUS
inline constexpr UINT BM_SETSTATE = 0x00F3; // wParam TRUE: the pressed look
inline constexpr UINT BM_SETSTYLE = 0x00F4; // wParam the new BS_ type, LOWORD(lParam) whether to redraw
inline constexpr UINT BM_CLICK = 0x00F5;    // as a tap on the button

inline constexpr UINT BST_UNCHECKED = 0x0000;
inline constexpr UINT BST_CHECKED = 0x0001;
inline constexpr UINT BST_PUSHED = 0x0004;
inline constexpr UINT BST_FOCUS = 0x0008;

inline constexpr WORD BN_CLICKED = 0;

// ---------------------------------------------------------------------------------------------------
// Static.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD SS_NOTIFY = 0x0100;
inline constexpr DWORD SS_CENTERIMAGE = 0x0200; // text centred vertically

inline constexpr WORD STN_CLICKED = 0;

// ---------------------------------------------------------------------------------------------------
// Edit: one line of text. A tap gives it the focus; typed characters (WM_CHAR) go in at the caret,
// backspace takes the one before it.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_NUMBER = 0x2000;

inline constexpr UINT EM_GETSEL = 0x00B0;      // LOWORD start, HIWORD end; *wParam and *lParam as DWORDs
inline constexpr UINT EM_SETSEL = 0x00B1;      // wParam start, lParam end; -1 start: none; -1 end: all
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_REPLACESEL = 0x00C2;  // lParam the text
inline constexpr UINT EM_LIMITTEXT = 0x00C5;   // wParam the most characters; 0: the largest
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// What an edit holds before EM_LIMITTEXT, and what a limit of 0 gives.
inline constexpr int kEditDefaultLimit = 30000;
inline constexpr int kEditLargestLimit = 0x7FFFFFFE;

inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;  // the text changed, by the user or by WM_SETTEXT
inline constexpr WORD EN_MAXTEXT = 0x0501; // a typed character did not fit under the limit

// ---------------------------------------------------------------------------------------------------
// Combo box. With CBS_DROPDOWNLIST a tap opens the list under the box (above it when it does not fit
// below), as tall as the window the template or the program made minus the box itself; a tap on an
// entry picks it and closes the list, a tap elsewhere only closes it.
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;

inline constexpr UINT CB_ADDSTRING = 0x0143;     // lParam the text; the new index
inline constexpr UINT CB_DELETESTRING = 0x0144;  // wParam the index; the count left
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;     // wParam the index, lParam a buffer large enough
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;  // wParam the index (-1: at the end), lParam the text
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;    // prefix, ignoring case, after index wParam
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;     // wParam the index (-1: none); CB_ERR when out of range
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;  // wParam TRUE opens, FALSE closes
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152; // lParam a RECT, in screen coordinates
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158; // whole text, ignoring case, after index wParam

inline constexpr LRESULT CB_OKAY = 0;
inline constexpr LRESULT CB_ERR = -1;
inline constexpr LRESULT CB_ERRSPACE = -2;

// Sent only when the user changes the selection, never for CB_SETCURSEL.
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;
inline constexpr WORD CBN_SELENDCANCEL = 10;

// The open list (class "ComboLBox") answers the list box messages that read its entries.
inline constexpr UINT LB_GETTEXT = 0x0189;     // wParam the index, lParam a buffer large enough
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_GETITEMRECT = 0x0198; // wParam the index, lParam a RECT in client coordinates
inline constexpr LRESULT LB_ERR = -1;

// ---------------------------------------------------------------------------------------------------
// A dialog's controls by id.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text);
// The text's length copied (at most maxChars - 1, then a terminating 0).
UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int maxChars);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// *translated (when given) says whether the text was a number that fits.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

} // namespace ce
