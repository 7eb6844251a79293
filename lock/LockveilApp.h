#pragma once
// Lockveil's application object: one instance per phone. A second start brings the running lock
// window forward and ends.

#include "platform/ui/WinApp.h"

namespace lockveil {

class CLockveilApp final : public ce::ui::CWinApp {
protected:
    bool InitInstance() override;
};

} // namespace lockveil
