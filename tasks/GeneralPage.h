#pragma once
// The settings sheet's "General" page: the user's home applications in a list, with "Add" (the item
// chooser), "Delete" (after a question), "Move Up" and "Move Down". Nothing reaches "TaskHomeApp.dat"
// until the save step, which writes the whole list and has the main window reload its Home view.

#include "tasks/HomeListEditor.h"
#include "tasks/skin/BasePropertyPage.h"
#include "tasks/skin/IconImage.h"

#include "platform/user/CommonControls.h"

#include <vector>

namespace taskwarden {

class CGeneralPage final : public CBasePropertyPage {
public:
    // `mainWindow` is told to reload Home when the page saves.
    CGeneralPage(const TaskSkin& skin, ce::HWND mainWindow);
    ~CGeneralPage() override;

    // Writes the list, empties the page and tells the main window. Once only: a page that has saved
    // holds nothing more to write, so a second call leaves the file alone.
    void Save();
    void Relayout() override;

    const HomeListEditor& editor() const { return m_editor; }

protected:
    ce::BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;

private:
    enum class State { Empty, Loaded, Saved };

    void Layout();
    void FitColumn() const;
    IconImage IconFor(const HomeEntry& entry) const;
    void InsertRow(std::size_t row, const HomeEntry& entry);
    void SetRowText(std::size_t row) const;
    // Shows the editor's selection in the list and its button states.
    void ShowSelection();
    void ReleaseIcons();

    void OnAdd();
    void OnItemChosen(const HomeEntry& entry);
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    void OnListChanged(const ce::NMLISTVIEW& change);

    ce::HWND List() const;

    ce::HWND m_mainWindow;
    HomeListEditor m_editor;
    // Parallel to the list's rows.
    std::vector<IconImage> m_icons;
    State m_state = State::Empty;
    // Set while the page itself moves the list's selection, so only the user's picks reach the editor.
    bool m_selecting = false;
};

} // namespace taskwarden
