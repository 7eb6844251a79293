#pragma once
// The dialog that gives a program a hardware button: it asks for a press of one of the phone's
// application buttons, then shows that button's icon and name as the shell records them, with a
// warning that the button is in use. "Done" gives the pressed button to the program; a button that
// starts the program already offers "Reset" in its place, which gives the button back what it had.

#include "tasks/skin/IconImage.h"
#include "tasks/skin/SkinDialog.h"

#include <string>
#include <vector>

namespace taskwarden {

// What the opener hands over: the name shown in the texts, the program's button entry, and the
// program file that a press of the button is to start.
struct ButtonProgram {
    std::u16string name;
    std::u16string entry;
    std::u16string path;
};
// The screen capture program in Taskwarden's program folder (ending in a backslash).
ButtonProgram ScreenCaptureButton(const std::u16string& programFolder);

class CHardButtonDialog final : public CSkinDialog {
public:
    static constexpr int kDone = 1;
    static constexpr int kCancel = 2;

    CHardButtonDialog(const TaskSkin& skin, ce::ui::CWnd* parent, ButtonProgram program);
    ~CHardButtonDialog() override;

    // 1-based, in the order of the sorted key names; 0 before any press.
    int pressed_button() const { return m_pressed; }
    const std::u16string& pressed_key_path() const { return m_pressedKeyPath; }

protected:
    ce::BOOL OnInitDialog() override;
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;
    void PaintContent(ce::HDC dc) override;
    void OnRelayout() override;

private:
    void RegisterButtons();
    void UnregisterButtons();
    void OnHotKey(ce::WPARAM id, ce::LPARAM lParam);
    void ShowPressedButton(int id);
    void DrawPressedButton(ce::HDC dc);
    void Done();
    void Close(int result);

    ButtonProgram m_program;
    std::vector<std::u16string> m_keyNames;
    std::vector<int> m_hotKeys;
    int m_pressed = 0;
    std::u16string m_pressedKey;
    std::u16string m_pressedKeyPath;
    std::u16string m_pressedName;
    IconImage m_pressedIcon;
    bool m_startsProgram = false;
    ce::RECT m_promptRect{};
    ce::RECT m_warningRect{};
    ce::RECT m_nameLine{};
    bool m_latch = false;
    ce::HFONT m_font;
};

} // namespace taskwarden
