/*
 * Declares the numbers, structures and functions through which programs build windows and exchange
 * messages with them. A program registers a WNDCLASS, creates windows by that class's name, and
 * then turns a loop of GetMessage, TranslateMessage and DispatchMessage that brings queued
 * messages to the window's procedure. Messages the procedure does not handle go on to
 * DefWindowProc. Windows are named by HWND handles rather than pointers, so a handle can outlive
 * its window, and IsWindow tells whether it still names one.
 */
#pragma once
// Windows, classes, messages, timers, input and hot keys: the window manager's calls as the programs
// make them. Every call works on the calling thread's device.

#include "platform/kernel/Types.h"
#include "platform/user/Rect.h"

#include <functional>

namespace ce {

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
// The same number under its older name, so one switch cannot have a case for both.
inline constexpr UINT WM_WININICHANGE = WM_SETTINGCHANGE;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_TIMECHANGE = 0x001E;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
// Equal to WM_MOUSEFIRST, which with WM_MOUSELAST gives the range to pass as filterMin and
// filterMax when only mouse messages are wanted.
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_MOUSELAST = 0x0209;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_HOTKEY = 0x0312;

// A window's icons. WM_SETICON stores the icon in lParam as the window's small or big icon (wParam)
// and returns the one it replaces; WM_GETICON returns it, or the class's icon while none is set.
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
// ICON_SMALL and ICON_BIG index the window's icon slots directly, so DefWindowIconMessage answers
// 0 for other values.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;
// Numbers from here up to WM_APP are private to a window class, so the same number can mean
// different things to two classes.
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// This is the top bit, so a style held in a signed LONG, as in CREATESTRUCT, turns negative. Test
// it with a mask, not by comparing sizes.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
// CreateWindowEx leaves this bit out of the new window's style and calls ShowWindow once creation
// has succeeded.
inline constexpr DWORD WS_VISIBLE = 0x10000000;
// EnableWindow keeps this bit in step with the window's enabled flag.
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
// Both WS_BORDER and WS_DLGFRAME: 0x00800000 | 0x00400000 = 0x00C00000. A test for a caption must
// compare the masked style with WS_CAPTION, since a plain border already gives a nonzero result.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
// Comes to 0x00C80000, since WS_OVERLAPPED is 0 and adds no bit; for the same reason WS_OVERLAPPED
// cannot be tested with a mask.
inline constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CAPTIONOKBTN = 0x80000000;
// A pop-up that a tap does not bring to the front (the open list of a combo box).
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// The smallest int, which no real position or size uses. CreateWindowEx looks for it in x and in
// width; y and height are then replaced along with them.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos.
inline constexpr HWND HWND_TOP{0};
// These values are places in the stacking order for SetWindowPos's insertAfter, not windows.
inline constexpr HWND HWND_BOTTOM{1};
inline constexpr HWND HWND_TOPMOST{0xFFFFFFFFu};
inline constexpr HWND HWND_NOTOPMOST{0xFFFFFFFEu};
// Unlike its neighbours this is a target for messages, not a place in the stacking order.
inline constexpr HWND HWND_BROADCAST{0xFFFFu};
// The SWP_NO flags switch parts of the call off, so flags of 0 move, resize, restack and activate
// the window all at once.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// GetWindow.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
// Owner and parent are separate: CreateWindowEx records its parent argument as the owner of a
// top-level window but as the parent of a child.
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// Window long values.
inline constexpr int GWL_WNDPROC = -4;
// Negative indexes name values of the window itself; 0 and up are offsets into its extra bytes.
inline constexpr int GWL_HINSTANCE = -6;
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;
// Offset 0 of the extra bytes, where a dialog procedure leaves the result of a message it has
// handled.
inline constexpr int DWL_MSGRESULT = 0;

// WM_ACTIVATE.
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// PeekMessage.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Mouse key state in wParam.
inline constexpr WPARAM MK_LBUTTON = 0x0001;

// GetSystemMetrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

// Hot key modifiers and keybd_event flags.
inline constexpr UINT MOD_ALT = 0x0001;
inline constexpr UINT MOD_CONTROL = 0x0002;
inline constexpr UINT MOD_SHIFT = 0x0004;
inline constexpr UINT MOD_WIN = 0x0008;
// Asks for WM_HOTKEY on the key's release as well as on its press.
inline constexpr UINT MOD_KEYUP = 0x1000;
// Without this flag keybd_event reports a press, so one full keystroke takes two calls.
inline constexpr DWORD KEYEVENTF_KEYUP = 0x0002;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
// Without this style a window gets a second WM_LBUTTONDOWN in place of WM_LBUTTONDBLCLK.
inline constexpr UINT CS_DBLCLKS = 0x0008;

// Window classes and creation.
struct WNDCLASS {
    UINT style = 0;
    // Copied into each window at creation, so replacing one window's procedure leaves the class
    // and its other windows alone.
    WNDPROC lpfnWndProc;
    int cbClsExtra = 0;
    // In bytes; CreateWindowEx treats a negative count as 0.
    int cbWndExtra = 0;
    HINSTANCE hInstance;
    HICON hIcon;
    HGDIOBJ hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName = nullptr;
    // Required: RegisterClass returns 0 when it is null.
    LPCWSTR lpszClassName = nullptr;
};

// What WM_CREATE's lParam points to. It is a local of CreateWindowEx, so a procedure must copy
// what it wants to keep before returning.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance;
    HMENU hMenu;
    // The caller's parent argument unchanged, so for a top-level window it names the owner.
    HWND hwndParent;
    int cy = 0;
    // The sizes and position here are the final ones, after CW_USEDEFAULT has been replaced.
    int cx = 0;
    int y = 0;
    int x = 0;
    // The style as the caller gave it: WS_VISIBLE can be set here while the window is still
    // hidden.
    LONG style = 0;
    LPCWSTR lpszName = nullptr;
    LPCWSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

struct PAINTSTRUCT {
    HDC hdc;
    // Nonzero when the background still has to be erased by the painting code.
    BOOL fErase = FALSE;
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};

// Classes belong to the calling process. The result is 0 on failure, with
// ERROR_CLASS_ALREADY_EXISTS set when the class could not be added.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCWSTR className, HINSTANCE instance);
// A null wc only asks whether the class exists.
BOOL GetClassInfo(HINSTANCE instance, LPCWSTR className, WNDCLASS* wc);
// For a child, menu carries the control id and parent must be a live window; for a top-level
// window, parent is the owner. A null handle comes back when the class or the parent is not found,
// or when WM_CREATE answers -1 or destroys the window.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
inline HWND CreateWindow(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
// Also TRUE when the window's destruction is already under way, for instance when called again
// from its own WM_DESTROY.
BOOL DestroyWindow(HWND hwnd);

BOOL ShowWindow(HWND hwnd, int command);
BOOL UpdateWindow(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);

BOOL GetWindowRect(HWND hwnd, RECT* rect);   // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);   // 0,0 to the client size
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// A null window on either side stands for the screen.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);

HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND parent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetDesktopWindow();
HWND FindWindow(LPCWSTR className, LPCWSTR windowName);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
int GetClassName(HWND hwnd, LPWSTR buffer, int maxChars);
int GetWindowText(HWND hwnd, LPWSTR buffer, int maxChars);
int GetWindowTextLength(HWND hwnd);
BOOL SetWindowText(HWND hwnd, LPCWSTR text);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);
using WNDENUMPROC = std::function<BOOL(HWND, LPARAM)>;
// The procedure returns FALSE to stop, and the call then returns FALSE too.
BOOL EnumWindows(const WNDENUMPROC& proc, LPARAM param);
BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& proc, LPARAM param);

LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
// GWL_WNDPROC: the procedure itself, so a subclasser can keep and call the one it replaced.
WNDPROC GetWindowProc(HWND hwnd);
WNDPROC SetWindowLong(HWND hwnd, int index, WNDPROC procedure);
LRESULT CallWindowProc(const WNDPROC& procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Messages and the loop.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Returns without waiting for the message to be handled, so lParam must not point to the caller's
// locals.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Returns 0 for WM_QUIT, which ends the loop. A filterMin and filterMax of 0 let every message
// through.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL InSendMessage();
// When this returns TRUE the message has been dealt with and must not go on to TranslateMessage
// and DispatchMessage.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
inline constexpr DWORD QS_ALLINPUT = 0x04FF;
// A result of WAIT_OBJECT_0 + count means that input arrived, not that a handle was signalled:
// with two handles, 0 and 1 are the handles and 2 is the queue.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);

// Timers. A period of 0 fires on every turn of the loop.
using TIMERPROC = std::function<void(HWND, UINT, UINT, DWORD)>;
// Without a procedure the timer arrives as WM_TIMER with the id in wParam.
UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc = {});
BOOL KillTimer(HWND hwnd, UINT id);

// Painting.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Also clears the update region. A WM_PAINT handler that neither calls this nor validates the
// window is sent WM_PAINT again and again.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC GetDC(HWND hwnd); // a null window gives a DC on the whole screen
HDC GetWindowDC(HWND hwnd);
// Pairs with GetDC and GetWindowDC; a DC from BeginPaint goes back through EndPaint.
int ReleaseDC(HWND hwnd, HDC dc);

int GetSystemMetrics(int index);

// Keys.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey);
BOOL UnregisterHotKey(HWND hwnd, int id);
void keybd_event(BYTE virtualKey, BYTE scan, DWORD flags, DWORD extra);
// The top bit is set while the key is down, which makes the short negative. This reads the key as
// it is now, GetKeyState as of the messages the thread has taken.
short GetAsyncKeyState(int virtualKey);
short GetKeyState(int virtualKey);
BOOL MessageBeep(UINT type);

// Virtual keys that the programs name.
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_LWIN = 0x5B;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F18 = 0x81;
inline constexpr UINT VK_APP1 = 0xC1; // the application buttons 1 to 6 follow
// The codes run without a gap, so button n is VK_APP1 + n - 1: button 4 is 0xC4.
inline constexpr UINT VK_APP6 = 0xC6;

} // namespace ce
