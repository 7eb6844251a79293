#pragma once
// Waiting for the foreground window to change, for a program that follows the user from window to
// window without polling. Every change of the foreground window (a window brought forward, the
// foreground window hidden or destroyed and the next one taking its place) counts one; a waiter
// keeps the count it last saw, so no change is missed between two waits, however quick.

#include "platform/kernel/Types.h"

namespace ce {

// The number of foreground changes so far on this device, and the foreground window now.
DWORD GetForegroundChangeCount(HWND* foreground = nullptr);

// Blocks the calling device thread until the change count differs from *seen, or `milliseconds` pass
// (INFINITE waits for ever), so the caller can look at a stop flag between waits. On return *seen
// holds the count now and *foreground (when given) the foreground window now. Returns WAIT_OBJECT_0
// when the foreground changed, WAIT_TIMEOUT when the time ran out first, WAIT_FAILED for a null
// `seen`. The wait follows the device clock: on the manual clock its time-out falls when the clock
// is moved past it.
DWORD WaitForegroundChange(DWORD* seen, HWND* foreground, DWORD milliseconds);

} // namespace ce
