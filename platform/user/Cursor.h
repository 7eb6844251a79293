#pragma once
// The cursor. The phone shows no pointer, only the busy indicator (the wait cursor) in the middle of
// the screen while a program has it set. The window manager remembers the cursor set now and every
// change, so the emulator and its tests can see when a program showed and removed it.

#include "platform/kernel/Types.h"
#include "platform/user/Resources.h"

#include <vector>

namespace ce {

class Device;

using HCURSOR = HICON;

// The system cursors that LoadCursor knows with a null instance.
inline constexpr WORD kIdcArrow = 32512;
inline constexpr WORD kIdcWait = 32514;
inline const LPCWSTR IDC_ARROW = MAKEINTRESOURCE(kIdcArrow);
inline const LPCWSTR IDC_WAIT = MAKEINTRESOURCE(kIdcWait);

// The system cursor `name` (IDC_WAIT, IDC_ARROW) with a null instance; null for anything else.
HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name);
// Makes `cursor` (null: none) the cursor shown; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Host side: the cursor shown now and every cursor set so far, in order (null for "none").
HCURSOR ShownCursor(Device& device);
std::vector<HCURSOR> CursorHistory(Device& device);

} // namespace ce
