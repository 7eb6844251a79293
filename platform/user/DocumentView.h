#pragma once
// What the note and the HTML view share: a document of blocks (paragraphs, headings, preformatted
// lines) laid out into lines, painted at a scroll offset, and scrolled in pixels by WM_VSCROLL and
// WM_HSCROLL with the window's scroll bars kept up to date. Touched only on the window's thread.

#include "platform/kernel/Types.h"
#include "platform/user/User.h"

#include <string>
#include <vector>

namespace ce {

class DocumentView {
public:
    enum class Style { Body, Heading1, Heading2, Heading3, Preformatted, ListItem };
    struct Block {
        Style style = Style::Body;
        std::u16string text;
    };

    explicit DocumentView(HWND hwnd);
    ~DocumentView();
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    // Lays the blocks out; body text and list items wrap at `pageWidth` pixels (0: never wrap).
    // The position is kept where it can be.
    void SetBlocks(std::vector<Block> blocks, int pageWidth);

    // WM_PAINT, WM_ERASEBKGND, WM_SIZE, WM_VSCROLL and WM_HSCROLL; false for other messages.
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    int content_width() const { return m_width; }
    int content_height() const { return m_height; }

private:
    struct Line {
        Style style = Style::Body;
        std::u16string text;
        int top = 0;
        int height = 0;
        int indent = 0;
    };

    void OnPaint();
    void OnScroll(int bar, WORD request, int thumb);
    void ScrollTo(int top, int left);
    void UpdateScrollBars();
    RECT Client() const;
    HFONT FontOf(Style style) const;
    int LineHeightOf(Style style) const;

    HWND m_hwnd;
    std::vector<Line> m_lines;
    int m_width = 0;
    int m_height = 0;
    int m_top = 0;
    int m_left = 0;
    HFONT m_body;
    HFONT m_heading1;
    HFONT m_heading2;
    HFONT m_heading3;
    HFONT m_fixed;
};

} // namespace ce
