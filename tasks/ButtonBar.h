#pragma once
// The bar of four buttons under the views. It shows the home set (Phone, Messaging, Programs,
// Settings) except while the Tasks view is shown, when it shows the tasks set (Proc.Mem, Scr.Capture,
// Close all, Close B.A). A button acts at touch-down, after showing its pressed picture.

#include "tasks/skin/SkinView.h"

#include "support/SkinImage.h"

#include <array>
#include <string>

namespace taskwarden {

enum class ButtonSet { Home, Tasks };
enum class WithBackground { No, Yes };

struct BarButton {
    int action = 0;
    ce::RECT iconRect{};
    ce::RECT labelRect{};
    support::SkinImage image;
    int imageId = 0; // the pressed picture is imageId + 4
};

class CButtonBar final : public CSkinView {
public:
    explicit CButtonBar(const TaskSkin& skin);

    bool Create(ce::HWND owner);
    ButtonSet set() const { return m_set; }
    const std::array<BarButton, 4>& buttons() const { return m_buttons; }

    // Switches the labels, actions and image ids; the caller reloads the images.
    void SetButtons(ButtonSet set);
    // Every image again by id; one that fails disables the bar for good.
    void LoadImages(WithBackground background);
    // The bar's client area changed: the buttons' rectangles follow.
    void ComputeGeometry();

protected:
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;
    void DrawContent(ce::HDC dc, const ce::RECT& client) override;

private:
    void OnPenDown(int x, int y);
    void RunAction(int action);

    ButtonSet m_set = ButtonSet::Home;
    std::array<BarButton, 4> m_buttons;
    std::array<std::u16string, 4> m_labels;
    support::SkinImage m_background;
};

} // namespace taskwarden
