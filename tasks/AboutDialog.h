#pragma once
// "About" of the settings sheet's "Tools" menu: the program's name and version, closed with "OK".

#include "tasks/skin/SkinDialog.h"

namespace taskwarden {

// Shown in the About dialog.
inline constexpr const char16_t* kProgramName = u"Taskwarden";
inline constexpr const char16_t* kProgramVersion = u"Version 0.1";

class CAboutDialog final : public CSkinDialog {
public:
    CAboutDialog(const TaskSkin& skin, ce::ui::CWnd* parent);

protected:
    ce::BOOL OnInitDialog() override;

private:
    void Layout();
};

} // namespace taskwarden
