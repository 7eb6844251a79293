#pragma once
// The base of every Taskwarden dialog: painted by the program (white, with the skin's title bar when
// the dialog has one), placed at its layout's rectangle, with the soft-key bar made from its menu
// resource and the skin font on every control.

#include "tasks/skin/ControlFont.h"
#include "tasks/skin/TaskSkin.h"

#include "platform/ui/Dialog.h"

#include <string>

namespace taskwarden {

enum class TitleBar { Off, On };

class CSkinDialog : public ce::ui::CDialog {
public:
    CSkinDialog(const TaskSkin& skin, ce::UINT templateId, ce::ui::CWnd* parent);
    ~CSkinDialog() override = default;

    ce::HWND menu_bar() const { return m_menuBar; }

protected:
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;

    // Makes the soft-key bar from the menu resource and sends the skin font to every child.
    void CreateSoftKeyBar();
    void RelabelSoftKey(ce::UINT command, const std::u16string& text);
    // Moves the dialog to its layout's rectangle and takes its scroll bars away.
    void Place();
    void SendSkinFont();

    virtual void OnRelayout() {}
    virtual void PaintContent(ce::HDC) {}

    void set_title_bar(TitleBar titleBar) { m_titleBar = titleBar; }
    void set_title_icon(int id) { m_titleIconId = id; }
    void set_right_image(int id) { m_rightImageId = id; }
    void set_menu(ce::UINT id) { m_menuId = id; }
    const TaskSkin& skin() const { return m_skin; }

private:
    void Paint();

    const TaskSkin& m_skin;
    int m_rightImageId = 2;
    int m_titleIconId = 0;
    ce::UINT m_menuId;
    TitleBar m_titleBar = TitleBar::On;
    ce::HWND m_menuBar;
    ControlFont m_font;
};

} // namespace taskwarden
