/*
 * Runs the folder picker as a skinned dialog around one tree control. OnInitDialog attaches the
 * tree to the template's control, places it and fills it; OnRelayout repeats only the placing, so
 * the tree is not read again when the screen changes. The two soft-key commands end the dialog,
 * and the result code tells the owner whether a path was stored.
 */
#include "tasks/FolderDialog.h"

#include "tasks/TaskwardenIds.h"

#include "platform/user/CommonControls.h"

namespace taskwarden {

namespace {
constexpr int kTitleIcon = 4;
} // namespace

CFolderDialog::CFolderDialog(const TaskSkin& skin, ce::ui::CWnd* parent) : CSkinDialog(skin, IDD_FOLDER, parent) {
    // Its template holds common controls, whose classes exist only once asked for.
    ce::InitCommonControls();
    set_title_icon(kTitleIcon);
}

ce::RECT CFolderDialog::TreeRect(ScreenLayout layout, int scale) {
    auto scaled = [scale](int l, int t, int r, int b) { return ce::RECT{l * scale, t * scale, r * scale, b * scale}; };
    switch (layout) {
    case ScreenLayout::Landscape:
        return scaled(1, 30, 319, 187);
    case ScreenLayout::SmallSquare:
        return scaled(1, 30, 239, 187);
    case ScreenLayout::LargeSquare:
        return scaled(1, 30, 319, 249);
    case ScreenLayout::Portrait:
        // Portrait shares the return after the switch, so a value outside the enumeration still
        // gets a rectangle. At scale 2 it is 2, 60, 478, 534.
        break;
    }
    return scaled(1, 30, 239, 267);
}

ce::BOOL CFolderDialog::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // MoveTree and Setup both act on the control's window, so it is attached before either runs.
    m_tree.SubclassDlgItem(IDC_FOLDER_TREE, this);
    // The dialog's rectangles are the main window's in every layout.
    Place();
    MoveTree();
    CreateSoftKeyBar();
    RelabelSoftKey(IDM_CHOOSER_DONE, u"Done");
    RelabelSoftKey(IDM_CHOOSER_CANCEL, u"Cancel");
    m_tree.Setup(m_filter, FoldersOnly::Yes);
    // The tree is all there is to use: the direction keys go to it at once.
    ce::SetFocus(m_tree);
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to its own choice.
    return ce::FALSE;
}

void CFolderDialog::MoveTree() {
    const ce::RECT r = TreeRect(skin().Screen().layout, skin().scale());
    m_tree.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, ce::TRUE);
}

void CFolderDialog::OnRelayout() {
    Place();
    MoveTree();
    Invalidate(ce::FALSE);
}

bool CFolderDialog::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    if (message == ce::WM_COMMAND) {
        // The low word holds the command id; the high word can carry a notification code.
        switch (wParam & 0xFFFF) {
        case IDM_CHOOSER_DONE:
            // The path is copied while the tree's window still exists.
            m_chosenPath = m_tree.SelectedPath();
            EndDialog(kFolderChosen);
            result = 0;
            return true;
        case IDM_CHOOSER_CANCEL:
            EndDialog(kFolderCancelled);
            result = 0;
            return true;
        default:
            break;
        }
    }
    return CSkinDialog::OnWndMsg(message, wParam, lParam, result);
}

} // namespace taskwarden
