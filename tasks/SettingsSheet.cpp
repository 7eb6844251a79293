/*
 * Prepares the skinned settings sheet: the constructor sets its title icon and menu, and
 * OnInitDialog then places it and creates the soft-key bar.
 */
#include "tasks/SettingsSheet.h"

#include "tasks/TaskwardenIds.h"

namespace taskwarden {

namespace {
constexpr int kPageTitleIcon = 6;
} // namespace

CSettingsSheet::CSettingsSheet(const TaskSkin& skin, ce::ui::CWnd* parent) : CSkinDialog(skin, IDD_SETTINGS_SHEET, parent) {
    set_title_icon(kPageTitleIcon);
    set_menu(IDR_SHEET_SOFTKEYS);
}

ce::BOOL CSettingsSheet::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    Place();
    CreateSoftKeyBar();
    return ce::FALSE;
}

} // namespace taskwarden
