#pragma once
// The phone's screen and its input: composing the top-level surfaces in z-order, stylus and key input
// as the hardware delivers it, and rotation. The console and the viewer drive these from the host side
// (inside a Device::HostScope); the programs see only the messages that result.

#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"

namespace ce {

// The whole screen as it shows now.
Surface ComposeScreen(Device& device);

enum class StylusAction { Down, Move, Up };
void InjectStylus(Device& device, StylusAction action, POINT screen);
// A hardware key press or release: a hot key goes to the window that registered it, otherwise the
// key goes to the focus window or, without one, the foreground window.
enum class KeyAction { Down, Up };
// `extra` is the extra information that GetMessageExtraInfo reports with the key's message.
void InjectKey(Device& device, UINT virtualKey, KeyAction action, LPARAM extra = 0);
// Changes the screen size, as turning the phone does.
void RotateScreen(Device& device, int width, int height);

} // namespace ce
