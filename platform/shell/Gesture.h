#pragma once
// The shell's tap-and-hold recogniser. A control calls SHRecognizeGesture from its WM_LBUTTONDOWN
// handling; the call holds the calling thread while the stylus stays down and near the point where
// it went down. When the stylus has been held long enough the gesture is complete: GN_CONTEXTMENU
// goes to the window as WM_NOTIFY with an NMRGINFO (to its parent with SHRG_NOTIFYPARENT; with
// SHRG_RETURNCMD nothing is sent and the code is returned). When the stylus moves beyond a few
// pixels or is lifted first, the call returns 0 at once and leaves those stylus messages queued for
// the window, so a drag or a tap that begins with a touch-down goes on as if nothing had waited.
//
// The hold follows the device clock: kGestureHoldMs (kGestureLongHoldMs with SHRG_LONGDELAY) of
// device time, so a script on the manual clock holds by moving the clock on. Messages sent to the
// thread meanwhile are answered, as any wait for messages does.

#include "platform/kernel/Types.h"
#include "platform/user/CommonControls.h"

namespace ce {

inline constexpr DWORD SHRG_RETURNCMD = 0x00000001;
inline constexpr DWORD SHRG_NOTIFYPARENT = 0x00000002;
inline constexpr DWORD SHRG_LONGDELAY = 0x00000008;
inline constexpr DWORD SHRG_NOANIMATION = 0x00000010;

inline constexpr UINT GN_CONTEXTMENU = 1000;

inline constexpr DWORD kGestureHoldMs = 500;
inline constexpr DWORD kGestureLongHoldMs = 1000;
// How far (in pixels, on either axis) the stylus may wander before the hold is given up: this many
// at the first scale, twice as many on screens whose shorter side has 480 pixels or more.
inline constexpr int kGestureSlop = 5;

struct SHRGINFO {
    DWORD cbSize = sizeof(SHRGINFO);
    HWND hwndClient;
    POINT ptDown;  // client coordinates of hwndClient
    DWORD dwFlags = 0;
};

// The GN_CONTEXTMENU notification: hdr.hwndFrom the client window, ptAction in screen coordinates.
struct NMRGINFO {
    NMHDR hdr;
    POINT ptAction;
    DWORD dwItemSpec = 0;
};

// GN_CONTEXTMENU when the hold completed, 0 otherwise (moved, lifted, a bad SHRGINFO, or a call from
// a thread that does not own the window).
DWORD SHRecognizeGesture(SHRGINFO* info);

} // namespace ce
