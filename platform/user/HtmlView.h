#pragma once
// The HTML view ("PIEHTML") of one window: it gathers a page from DTM_ADDTEXTW pieces (or one
// WM_SETTEXT), lays it out at a desktop page's width when the source ends, and scrolls as every
// document control does (platform/user/DocumentControls.h). Touched only on the window's thread.

#include "platform/kernel/Types.h"
#include "platform/user/DocumentView.h"

#include <string>
#include <vector>

namespace ce {

class HtmlView {
public:
    // The width a page is laid out at, at the first scale.
    static constexpr int kPageWidth = 640;

    explicit HtmlView(HWND hwnd);

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The page's blocks as the view lays them out; public so the parsing can be checked alone.
    static std::vector<DocumentView::Block> Parse(const std::u16string& markup);

private:
    void Show();

    HWND m_hwnd;
    std::u16string m_source;
    DocumentView m_view;
};

} // namespace ce
