#pragma once
// The phone's two soft keys (VK_F1 left, VK_F2 right). The shell holds them as hot keys and hands
// each press to the foreground window's soft-key menu bar, which presses its left or right button as
// a tap on it would; a window without a menu bar gets the key itself.

#include "platform/kernel/Types.h"

namespace travona::stock {

bool IsSoftKey(ce::UINT virtualKey);
void ForwardSoftKey(ce::UINT virtualKey);

} // namespace travona::stock
