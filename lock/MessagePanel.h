#pragma once
// The new-SMS panel with its button that opens the inbox; its button is hit-tested through the panel
// element table.
//
// The panel is not shown yet: the lock screen logs and counts new messages but keeps its clock and
// counters in view, so the panel draws nothing and its button does nothing.

#include "platform/kernel/Types.h"

namespace lockveil {

class MessagePanel {
public:
    void Draw(ce::HDC dc);
    void DrawPressed(ce::HDC dc, int element);
    // True when the release unlocks the phone.
    bool Release(int element);
};

} // namespace lockveil
