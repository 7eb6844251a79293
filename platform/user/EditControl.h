#pragma once
// The "Edit" control of one window, single line. Its text is the window's text; typed characters
// replace the selection at the caret, backspace takes the selection or the character before the
// caret, and each change tells the parent EN_CHANGE. The limit (EM_LIMITTEXT) holds for what the user
// types and EM_REPLACESEL, not for WM_SETTEXT, as on the platform. Without ES_AUTOHSCROLL the text
// stops where the box ends; with it the text scrolls to keep the caret in view.

#include "platform/kernel/Types.h"
#include "platform/user/ControlSupport.h"

#include <string>

namespace ce {

class EditControl {
public:
    explicit EditControl(HWND hwnd);
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::u16string Text() const;
    // Stores the text as the window's, without EN_CHANGE.
    void Store(const std::u16string& text);
    // Replaces the selection with `text`, cut to what the limit and (without ES_AUTOHSCROLL) the
    // box's width leave room for; false when nothing could go in.
    bool ReplaceSelection(std::u16string text, bool byUser);
    void OnChar(char16_t ch);
    void OnKeyDown(UINT key);
    void SetSelection(int anchor, int caret);
    int SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    int SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    int CaretFromPoint(int x) const;
    int TextWidth(const std::u16string& text) const;
    RECT TextBox() const;
    void KeepCaretVisible();
    void OnPaint();
    bool ReadOnly() const;

    HWND m_hwnd;
    controls::ControlFont m_font;
    int m_limit;
    int m_anchor = 0; // the selection runs from the anchor to the caret
    int m_caret = 0;
    int m_scroll = 0; // pixels of text scrolled out at the left
    bool m_modified = false;
    bool m_focused = false;
    char16_t m_pendingHigh = 0; // the first half of a character typed in two
};

} // namespace ce
