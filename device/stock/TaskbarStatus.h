#pragma once
// The status icons of the shell's taskbar, as a phone's taskbar shows them beside its clock: unread
// messages and missed calls, a call on the line, Bluetooth, the phone radio with its signal bars, and
// the battery with its charger. They are read from the state values that the phone's services and
// shell publish in the registry, and the taskbar repaints on a notification of any of them.

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Types.h"

#include <vector>

namespace travona::stock {

struct TaskbarState {
    int battery = 0;
    bool charging = false; // on the charger and not yet full
    bool ac_line = false;
    int signal = 0;        // raw, 0 to 100
    ce::DWORD radio = 5;   // equipment state; 0 without a radio, 1 off
    ce::DWORD bluetooth = 0;
    ce::DWORD call = 0; // 0 none, 1 ringing, 2 connected
    ce::DWORD sms = 0;
    ce::DWORD email = 0;
    ce::DWORD missed = 0;

    // What the registry holds now.
    static TaskbarState Read();
};

// Where each value lives, for the notifications: root, key and value name.
struct StateSource {
    ce::HKEY root;
    const char16_t* key;
    const char16_t* name;
};
std::vector<StateSource> TaskbarStateSources();

// Signal bars out of five, by the raw strength: more than 80 gives 5, more than 60 4, and so on; 0 none.
int SignalBars(int raw);

// Paints the icons right-aligned against `right`, within the bar's height; returns the left edge of
// what it painted.
int PaintTaskbarStatus(ce::HDC dc, const TaskbarState& state, int right, int height, int scale);

} // namespace travona::stock
