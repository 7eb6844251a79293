#pragma once
// The rich-ink note ("richink") of one window: its text, set with WM_SETTEXT, shown line by line
// without wrapping, so a long line makes the note wider than the control. Scrolls as every document
// control does (platform/user/DocumentControls.h). Touched only on the window's thread.

#include "platform/kernel/Types.h"
#include "platform/user/DocumentView.h"

#include <string>

namespace ce {

class InkNote {
public:
    explicit InkNote(HWND hwnd);

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnSetText(LPCWSTR text);
    LRESULT OnGetText(int capacity, LPWSTR buffer) const;

    HWND m_hwnd;
    std::u16string m_text;
    DocumentView m_view;
};

} // namespace ce
