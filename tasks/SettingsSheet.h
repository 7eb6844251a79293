#pragma once
// The settings sheet, opened from Home by the left soft key. Its pages (home applications and screen
// capture) come with the settings themselves; until then it is the titled sheet with OK alone.

#include "tasks/skin/SkinDialog.h"

namespace taskwarden {

class CSettingsSheet final : public CSkinDialog {
public:
    CSettingsSheet(const TaskSkin& skin, ce::ui::CWnd* parent);

protected:
    ce::BOOL OnInitDialog() override;
};

} // namespace taskwarden
