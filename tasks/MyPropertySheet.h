#pragma once
// The settings sheet, "KaloOption", opened from Home by the left soft key: the "General" page of home
// applications and the "Screen Capture" page, with its own soft-key bar of "Tools" ("Save And Exit",
// "About") and "Cancel". "Save And Exit" saves every page the user opened; "Cancel" saves nothing.

#include "tasks/GeneralPage.h"
#include "tasks/SettingsLayout.h"
#include "tasks/SnapgrabPage.h"

#include "platform/ui/PropertySheet.h"

#include <array>

namespace taskwarden {

class CMyPropertySheet final : public ce::ui::CPropertySheet {
public:
    // `parent` is the main window, which reloads Home when the General page saves.
    CMyPropertySheet(const TaskSkin& skin, ce::ui::CWnd* parent);
    ~CMyPropertySheet() override;

protected:
    ce::BOOL OnInitDialog() override;
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;

private:
    std::array<CBasePropertyPage*, 2> Pages();
    void Place();
    void PlacePages();
    void OnScreenChange();
    void SaveAndExit();
    void ShowAbout();

    const TaskSkin& m_skin;
    CGeneralPage m_general;
    CSnapgrabPage m_snapgrab;
    SheetRects m_rects;
};

} // namespace taskwarden
