/*
 * Keeps a window's text and answers the text messages from it, while a DocumentView shows the same
 * text as one block per line. Creation and WM_SETTEXT both go through OnSetText, which keeps the
 * two in step. Messages the view does not handle go on to DefWindowProc.
 */
#include "platform/user/InkNote.h"

#include <algorithm>

namespace ce {

InkNote::InkNote(HWND hwnd) : m_hwnd(hwnd), m_view(hwnd) {}

LRESULT InkNote::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        OnSetText(create ? create->lpszName : nullptr);
        return 0;
    }
    case WM_SETTEXT:
        return OnSetText(reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
        return OnGetText(static_cast<int>(wParam), reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_text.size());
    default:
        if (LRESULT result = 0; m_view.Handle(message, wParam, lParam, result))
            return result;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT InkNote::OnSetText(LPCWSTR text) {
    m_text = text ? std::u16string(text) : std::u16string();
    std::vector<DocumentView::Block> lines;
    std::size_t at = 0;
    // The test includes the end position, so empty text still gives one empty line, and text
    // ending in a newline gives an empty last line.
    while (at <= m_text.size()) {
        std::size_t end = m_text.find(u'\n', at);
        if (end == std::u16string::npos)
            end = m_text.size();
        std::u16string line = m_text.substr(at, end - at);
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        lines.push_back(DocumentView::Block{DocumentView::Style::Body, std::move(line)});
        at = end + 1;
    }
    m_view.SetBlocks(std::move(lines), 0);
    return TRUE;
}

LRESULT InkNote::OnGetText(int capacity, LPWSTR buffer) const {
    if (!buffer || capacity <= 0)
        return 0;
    // One place is kept for the terminator: six characters into a capacity of 5 copies 4 and
    // answers 4.
    const std::size_t n = std::min<std::size_t>(m_text.size(), static_cast<std::size_t>(capacity - 1));
    std::copy_n(m_text.begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

} // namespace ce
