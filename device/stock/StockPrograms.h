#pragma once
// The phone's own programs beyond the shell: the phone ("\Windows\cprog.exe") and messaging
// ("\Windows\tmail.exe"). Their image files are laid down by provisioning; the phone program runs
// from boot as on the phone, through its shortcut in "\Windows\StartUp".

#include "platform/kernel/Device.h"

namespace travona::stock {

// Registers the images "cprog" and "tmail".
void RegisterStockPrograms(ce::Device& device);

} // namespace travona::stock
