/*
 * Puts the program's name and version into a skinned dialog and stacks its text lines by scaled
 * skin units. OnInitDialog runs the base class first, then sets the texts, and calls Place before
 * Layout, which measures the client area.
 */
#include "tasks/AboutDialog.h"

#include "tasks/TaskwardenIds.h"

#include "platform/user/StandardControls.h"
#include "platform/user/UserExtras.h"

namespace taskwarden {

namespace {

constexpr int kPageTitleIcon = 6;
constexpr int kLineUnits = 20;
constexpr int kFirstLineUnits = 40;

} // namespace

CAboutDialog::CAboutDialog(const TaskSkin& skin, ce::ui::CWnd* parent) : CSkinDialog(skin, IDD_ABOUT, parent) {
    set_title_icon(kPageTitleIcon);
    set_menu(IDR_OK_SOFTKEY);
}

ce::BOOL CAboutDialog::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    ce::SetWindowText(GetDlgItem(IDC_ABOUT_NAME), kProgramName);
    ce::SetWindowText(GetDlgItem(IDC_ABOUT_VERSION), kProgramVersion);
    Place();
    Layout();
    CreateSoftKeyBar();
    // FALSE tells the dialog manager not to set the default focus itself.
    return ce::FALSE;
}

// The lines stand one under the other below the title bar, across the whole width.
void CAboutDialog::Layout() {
    ce::RECT client;
    GetClientRect(&client);
    int top = skin().S(kFirstLineUnits);
    for (int id : {IDC_ABOUT_NAME, IDC_ABOUT_VERSION, IDC_ABOUT_SUITE}) {
        if (const ce::HWND line = ce::GetDlgItem(m_hWnd, id))
            ce::MoveWindow(line, skin().S(8), top, client.right - skin().S(16), skin().S(kLineUnits - 2), ce::TRUE);
        // Tops run 40, 60, 80 units; a missing control still uses up its row.
        top += skin().S(kLineUnits);
    }
}

} // namespace taskwarden
