#pragma once
// Taskwarden's own message box: the platform box's text, caption and style bits, drawn as a small
// centred box from the skin's two message-box packs, with a sound by its icon and the platform's
// button results. When the skin's pictures cannot be had it falls back to the platform's box.

#include "tasks/MessageBoxLayout.h"

#include "platform/ui/Dialog.h"

#include "support/SkinImage.h"

#include <array>
#include <string>
#include <string_view>

namespace taskwarden {

enum class DoNotShow { Off, On };

class CSkinMessageBox final : public ce::ui::CDialog {
public:
    // The result of a box that cannot be built: its pictures are missing.
    static constexpr int kCannotBuild = 48;
    // Added to the button's result with the do-not-show option on.
    static constexpr int kTicked = 16;
    static constexpr int kNotTicked = 32;

    // The packs are found at once, from the skin description in the program folder; the box is
    // owned by `owner` (none when null) while it runs.
    CSkinMessageBox(std::u16string text, std::u16string caption, ce::UINT style, DoNotShow option,
                    ce::ui::CWnd* owner);
    ~CSkinMessageBox() override;

protected:
    ce::BOOL OnInitDialog() override;
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;

private:
    bool LoadImages();
    void FreeImages();
    void CreateFonts();
    void DeleteFonts();
    void Render();
    void DrawButton(ce::HDC dc, const BoxButton& button, bool pressed);
    void Centre();
    void OnPenDown(ce::POINT point);
    void OnPenMove(ce::POINT point);
    void OnPenUp();
    void Paint();

    std::u16string m_text;
    std::u16string m_caption;
    ce::UINT m_style;
    DoNotShow m_option;
    bool m_ticked = false;
    // The box pack and the icon pack.
    std::array<std::u16string, 2> m_packs;
    int m_scale;
    std::u16string m_programFolder;

    support::SkinImage m_titleBar;
    support::SkinImage m_button;
    support::SkinImage m_pressedButton;
    support::SkinImage m_checkBox;
    support::SkinImage m_icon;
    ce::HFONT m_textFont;
    ce::HFONT m_buttonFont;
    ce::HFONT m_titleFont;

    BoxLayout m_layout;
    int m_pressed = -1;
    bool m_dragging = false;
    ce::POINT m_dragStart{};
    support::SkinImage m_canvas;
};

// Shows the skinned box modally over `owner` with the do-not-show option off and returns the pressed
// button's result. When the box cannot be built, the platform's message box is shown with the same
// arguments over the same owner, and its result returned.
int SkinMessageBox(std::u16string_view text, std::u16string_view caption, ce::UINT style,
                   ce::ui::CWnd* owner = nullptr);

} // namespace taskwarden
