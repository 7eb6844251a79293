#pragma once
// The settings sheet's "General" page: the user's home applications in a list, with "Add" (the item
// chooser), "Delete" (after a question), "Move Up" and "Move Down". Nothing reaches "TaskHomeApp.dat"
// until the save step, which writes the whole list and has the main window reload its Home view.

#include "tasks/HomeListEditor.h"
#include "tasks/LauncherList.h"
#include "tasks/skin/BasePropertyPage.h"

#include "platform/ui/ImageList.h"
#include "platform/user/CommonControls.h"

namespace taskwarden {

class CItemTypeDialog;

class CGeneralPage final : public CBasePropertyPage {
public:
    // `mainWindow` is told to reload Home when the page saves.
    CGeneralPage(const TaskSkin& skin, ce::HWND mainWindow);
    ~CGeneralPage() override;

    // Writes the list, empties the page and tells the main window. Once only: a page that has saved
    // holds nothing more to write, so a second call leaves the file alone.
    void Save();
    void Relayout() override;

protected:
    ce::BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;

private:
    enum class State { Empty, Loaded, Saved };

    void Layout();
    void FitColumn();
    // The entry's icon; empty when it has none.
    IconImage IconOf(const HomeEntry& entry);
    void AppendRow(const HomeEntry& entry);
    // Shows the editor's selection in the list and its button states.
    void ShowSelection();
    void ReleaseImageList();

    void OnAdd();
    void OnItemChosen(ce::WPARAM wParam, ce::LPARAM lParam);
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    void OnListChanged(const ce::NMLISTVIEW& change);

    ce::HWND m_mainWindow;
    HomeListEditor m_editor;
    CLauncherList m_list;
    // Gives each row its icon's place; the icons themselves are the list's records.
    ce::ui::CImageList m_images;
    // The chooser while it runs: only its own send of MSG_ITEM_CHOSEN is read.
    const CItemTypeDialog* m_chooser = nullptr;
    State m_state = State::Empty;
    // Set while the page itself moves the list's selection, so only the user's picks reach the editor.
    bool m_selecting = false;
};

} // namespace taskwarden
