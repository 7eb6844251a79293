#pragma once
// The busy indicator for the length of a scope: set when made, the previous cursor back when gone.

#include "platform/user/Cursor.h"

namespace taskwarden {

class WaitCursor {
public:
    WaitCursor() : m_previous(ce::SetCursor(ce::LoadCursor(ce::HINSTANCE{}, ce::IDC_WAIT))) {}
    ~WaitCursor() { ce::SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    ce::HCURSOR m_previous;
};

} // namespace taskwarden
