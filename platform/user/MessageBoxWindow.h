#pragma once
// The window of one platform message box: its layout at the screen's scale, its painting, and the
// taps and keys that answer it. MessageBox (MessageBox.cpp) makes it, runs the loop and reads the
// answer; the object lives on that call's stack for as long as the window does.

#include "platform/kernel/Types.h"
#include "platform/user/Rect.h"

#include <optional>
#include <string>
#include <vector>

namespace ce {

class MessageBoxWindow {
public:
    struct Button {
        int id = 0;
        std::u16string_view label;
        RECT box{}; // client coordinates
    };

    MessageBoxWindow(std::u16string text, std::u16string caption, UINT type);

    // Makes the window, owned by `owner` (may be null), laid out and centred on the screen.
    HWND Create(HWND owner);
    HWND hwnd() const { return m_hwnd; }

    // The button chosen, once one is.
    std::optional<int> answer() const { return m_answer; }
    // What Escape answers (Cancel, or OK when it is the only button), if anything.
    std::optional<int> EscapeAnswer() const;
    const std::vector<Button>& buttons() const { return m_buttons; }

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Layout {
        SIZE size{};
        RECT caption{};
        RECT icon{};
        RECT text{};
    };

    void Relayout();
    void Paint();
    void PaintButton(HDC dc, std::size_t index, HFONT font) const;
    std::optional<std::size_t> ButtonAt(POINT client) const;
    void Choose(std::size_t index);
    void OnKey(UINT virtualKey);

    std::u16string m_text;
    std::u16string m_caption;
    UINT m_type;
    std::vector<Button> m_buttons;
    std::size_t m_defaultButton = 0;
    Layout m_layout;
    HWND m_hwnd;
    std::optional<std::size_t> m_pressed;
    std::optional<int> m_answer;
};

} // namespace ce
