#pragma once
// The incoming-call panel with its Answer and Ignore buttons, drawn in call mode over the lock
// screen; its buttons are hit-tested through the panel element table.
//
// Call mode does not come on yet (see CallMonitor), so the panel draws nothing and its buttons do
// nothing.

#include "platform/kernel/Types.h"

namespace lockveil {

class CallPanel {
public:
    void Draw(ce::HDC dc);
    // The feedback of a press on a panel element, drawn on the window.
    void DrawPressed(ce::HDC dc, int element);
    // The action of a release on the element pressed before; true when it unlocks the phone.
    bool Release(int element);
};

} // namespace lockveil
