#pragma once
// Taskwarden's main window: four grid views in one area (Home, Programs, Settings, Tasks), the button
// bar under them and two soft keys. The left key opens the settings sheet from Home and goes Home from
// every other view; the right key ends the program.

#include "tasks/ButtonBar.h"
#include "tasks/IconGridView.h"
#include "tasks/MyPropertySheet.h"
#include "tasks/skin/SkinDialog.h"

#include "support/SkinImage.h"

#include <memory>

namespace taskwarden {

class CMainDialog final : public CSkinDialog {
public:
    explicit CMainDialog(const TaskSkin& skin);
    ~CMainDialog() override;

protected:
    ce::BOOL OnInitDialog() override;
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;
    void OnRelayout() override;

private:
    void Layout();
    void ShowView(CIconGridView& view);
    void GoHome();
    void OpenSettings();
    void Close();
    CIconGridView* VisibleView();

    support::SkinImage m_strip;
    std::unique_ptr<CIconGridView> m_home;
    std::unique_ptr<CIconGridView> m_programs;
    std::unique_ptr<CIconGridView> m_settings;
    std::unique_ptr<CIconGridView> m_tasks;
    std::unique_ptr<CButtonBar> m_bar;
    std::unique_ptr<CMyPropertySheet> m_sheet;
};

} // namespace taskwarden
