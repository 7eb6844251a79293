#pragma once
// The settings sheet's "Screen Capture" page: where the capture program saves its pictures, the
// prefix of their names and its two prompts, kept in the registry where that program reads them;
// "...." browses for the folder and the last button offers the program a hardware button.

#include "tasks/SnapgrabSettings.h"
#include "tasks/skin/BasePropertyPage.h"

namespace taskwarden {

class CSnapgrabPage final : public CBasePropertyPage {
public:
    explicit CSnapgrabPage(const TaskSkin& skin);
    ~CSnapgrabPage() override;

    // Stores what the page shows. False when the registry refused it; nothing else depends on it.
    bool Save();
    void Relayout() override;

protected:
    ce::BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(ce::ui::CDataExchange* exchange) override;
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;

private:
    void Layout();
    std::u16string EditText(int id) const;
    void OnBrowse();
    void OnAssignButton();

    // Exchanged with the two check boxes; 1 = ticked.
    int m_promptBeforeBeginning = 1;
    int m_promptWhenDone = 1;
};

} // namespace taskwarden
