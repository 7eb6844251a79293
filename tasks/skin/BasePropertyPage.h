#pragma once
// The base of the settings sheet's pages: a property page painted by the program, white with the
// skin's title bar in its page form (the page icon, the right-hand image further in), and the skin
// font for every control on it.
//
// Until the sheet has seen a screen change the title bar and its grey line lie one unit lower than
// a dialog's; after one they lie where a dialog has them. The sheet tells its pages which.

#include "tasks/skin/ControlFont.h"
#include "tasks/skin/TaskSkin.h"

#include "platform/ui/PropertyPage.h"

namespace taskwarden {

enum class TitleOffset { Lowered, Level };

class CBasePropertyPage : public ce::ui::CPropertyPage {
public:
    CBasePropertyPage(const TaskSkin& skin, ce::UINT templateId);
    ~CBasePropertyPage() override = default;

    void set_title_offset(TitleOffset offset) { m_titleOffset = offset; }
    // The sheet calls this after a screen change: the page lays its controls out again.
    virtual void Relayout() {}

protected:
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;

    // Sends the skin font to every child control; pages call it while they initialise.
    void SendSkinFont();
    // Drawn after the white fill and the title bar, into the same buffer.
    virtual void PaintContent(ce::HDC) {}

    const TaskSkin& skin() const { return m_skin; }
    // Moves a control of the page to `rect` (page client coordinates).
    void PlaceControl(int id, const ce::RECT& rect) const;

private:
    void Paint();
    void PaintTitleBar(ce::HDC dc, const ce::RECT& client) const;

    const TaskSkin& m_skin;
    TitleOffset m_titleOffset = TitleOffset::Lowered;
    ControlFont m_font;
};

} // namespace taskwarden
