#pragma once
// The class library's static text over a "Static" control of a dialog.

#include "platform/ui/ControlHandle.h"
#include "platform/user/StandardControls.h"

namespace ce::ui {

class CStatic : public CControlHandle {
public:
    using CControlHandle::CControlHandle;
};

} // namespace ce::ui
