#pragma once
// The font that skinned dialogs and settings pages give every control they hold: Tahoma, 13 skin
// units high (17 on a large square screen), normal weight. Owned, and deleted with this object.

#include "tasks/skin/TaskSkin.h"

#include "platform/gdi/Gdi.h"

namespace taskwarden {

class ControlFont {
public:
    explicit ControlFont(const TaskSkin& skin);
    ~ControlFont();
    ControlFont(const ControlFont&) = delete;
    ControlFont& operator=(const ControlFont&) = delete;

    // WM_SETFONT to each child of `window`, redrawn; nothing when the font could not be made.
    void GiveToChildren(ce::HWND window) const;

private:
    ce::HFONT m_font;
};

} // namespace taskwarden
