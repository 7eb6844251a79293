/*
 * Lays out styled blocks of text as positioned lines and shows them in a window that scrolls by
 * pixels both ways. SetBlocks measures and wraps the blocks into m_lines and sets the document's
 * size; painting only walks those lines, shifted by the scroll position. Handle passes on the
 * window's messages and returns false for those left to the caller. Position changes go through
 * ScrollTo, which clamps them and brings the scroll bars up to date, so the size must be set
 * before it is called.
 */
#include "platform/user/DocumentView.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/ControlSupport.h"
#include "platform/user/ScrollBars.h"

#include <algorithm>

namespace ce {

namespace {

constexpr int kBodyText = 12; // pixels at the first scale
constexpr int kHeading1Text = 20;
constexpr int kHeading2Text = 16;
constexpr int kHeading3Text = 14;
constexpr int kLineGap = 4;
constexpr int kMargin = 4;
constexpr int kListIndent = 14;
constexpr int kSideStep = 16;

int TextWidth(HDC dc, std::u16string_view text) {
    SIZE size{};
    GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Breaks `text` into lines no wider than `width` at blanks; a word wider than the line keeps a line
// of its own.
std::vector<std::u16string> Wrap(HDC dc, const std::u16string& text, int width) {
    // Lines are rebuilt from words, so a run of blanks shrinks to one and blanks at either end
    // vanish. Text with no words still gives one empty line, which keeps an empty paragraph's
    // height on the page.
    std::vector<std::u16string> lines;
    std::u16string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(u' ', at);
        if (start == std::u16string::npos)
            break;
        std::size_t end = text.find(u' ', start);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string word = text.substr(start, end - start);
        const std::u16string joined = line.empty() ? word : line + u' ' + word;
        // The test for an empty line lets an overlong word in without first pushing a blank line.
        // A width of 0 or less turns breaking off.
        if (!line.empty() && width > 0 && TextWidth(dc, joined) > width) {
            lines.push_back(std::move(line));
            line = word;
        } else {
            line = joined;
        }
        at = end;
    }
    if (!line.empty() || lines.empty())
        lines.push_back(std::move(line));
    return lines;
}

} // namespace

DocumentView::DocumentView(HWND hwnd) : m_hwnd(hwnd) {
    const int s = controls::Scale();
    m_body = controls::MakeFont(kBodyText * s);
    m_heading1 = controls::MakeFont(kHeading1Text * s, FW_BOLD);
    m_heading2 = controls::MakeFont(kHeading2Text * s, FW_BOLD);
    m_heading3 = controls::MakeFont(kHeading3Text * s, FW_BOLD);
    LOGFONT lf{};
    // Negative, so the size is the characters' own height and not the cell's.
    lf.lfHeight = -kBodyText * s;
    lf.lfQuality = ANTIALIASED_QUALITY;
    constexpr std::u16string_view kFixed = u"Courier New";
    std::copy(kFixed.begin(), kFixed.end(), lf.lfFaceName);
    m_fixed = CreateFontIndirect(&lf);
}

DocumentView::~DocumentView() {
    // The view owns its five fonts; they are selected into a DC only for the length of a
    // measurement or a line's drawing, so none is in use here.
    for (HFONT font : {m_body, m_heading1, m_heading2, m_heading3, m_fixed})
        DeleteObject(font);
}

HFONT DocumentView::FontOf(Style style) const {
    switch (style) {
    case Style::Heading1: return m_heading1;
    case Style::Heading2: return m_heading2;
    case Style::Heading3: return m_heading3;
    case Style::Preformatted: return m_fixed;
    case Style::Body:
    case Style::ListItem: return m_body;
    }
    return m_body;
}

// Heights come from the constants and not from font metrics: a body line is (12 + 4) * s pixels.
// Layout, painting and line scrolling all rely on this one figure.
int DocumentView::LineHeightOf(Style style) const {
    const int s = controls::Scale();
    switch (style) {
    case Style::Heading1: return (kHeading1Text + kLineGap) * s;
    case Style::Heading2: return (kHeading2Text + kLineGap) * s;
    case Style::Heading3: return (kHeading3Text + kLineGap) * s;
    case Style::Body:
    case Style::ListItem:
    case Style::Preformatted: return (kBodyText + kLineGap) * s;
    }
    return (kBodyText + kLineGap) * s;
}

// Replaces the whole document. A pageWidth of 0 or less means no wrapping. At scale 1, two body
// lines start at 4 and 20, and the document is 36 + 4 = 40 high.
void DocumentView::SetBlocks(std::vector<Block> blocks, int pageWidth) {
    const int s = controls::Scale();
    // Measuring needs no window: a memory DC measures as the window's would.
    const HDC dc = CreateCompatibleDC(HDC{});
    m_lines.clear();
    int top = kMargin * s;
    int width = 0;
    for (auto& block : blocks) {
        // The block's font must be selected before wrapping, since Wrap measures with whatever the
        // DC holds.
        const HGDIOBJ old = SelectObject(dc, FontOf(block.style));
        const int indent = kMargin * s + (block.style == Style::ListItem ? kListIndent * s : 0);
        // Headings and preformatted text keep their one line, however long, and may make the
        // document wider than pageWidth.
        const bool wraps = pageWidth > 0 && (block.style == Style::Body || block.style == Style::ListItem);
        const auto pieces = wraps ? Wrap(dc, block.text, pageWidth - indent - kMargin * s)
                                  : std::vector<std::u16string>{block.text};
        for (const auto& piece : pieces) {
            Line line{block.style, piece, top, LineHeightOf(block.style), indent};
            width = std::max(width, indent + TextWidth(dc, piece) + kMargin * s);
            top += line.height;
            m_lines.push_back(std::move(line));
        }
        SelectObject(dc, old);
    }
    DeleteDC(dc);
    // A page with only short lines still counts as pageWidth wide, so the sideways range does not
    // depend on the text.
    m_width = std::max(width, pageWidth);
    m_height = top + kMargin * s;
    // The old position is kept where it still fits the new size and is pulled back where the
    // document became shorter or narrower.
    ScrollTo(m_top, m_left);
    // Needed as well as the call above, which repaints only if the position moved, while here the
    // text itself is new.
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

bool DocumentView::Handle(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_ERASEBKGND:
        // Claims the erasing as done, since OnPaint fills the whole client area; erasing first
        // would only flicker.
        result = 1;
        return true;
    case WM_SIZE:
        // A larger window may leave the position past the last full page, and the bars' page sizes
        // change in any case.
        ScrollTo(m_top, m_left);
        return true;
    case WM_VSCROLL:
        // The high word is a 16-bit thumb position, widened with its sign.
        OnScroll(SB_VERT, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return true;
    case WM_HSCROLL:
        OnScroll(SB_HORZ, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return true;
    default:
        return false;
    }
}

void DocumentView::OnScroll(int bar, WORD request, int thumb) {
    const RECT client = Client();
    const bool vertical = bar == SB_VERT;
    const int position = vertical ? m_top : m_left;
    const int line = vertical ? LineHeightOf(Style::Body) : kSideStep * controls::Scale();
    const int page = std::max<int>(1, vertical ? client.bottom : client.right);
    // Negative when the document is smaller than the window; the max below turns that into 0, so
    // there is nowhere to scroll.
    const int last = vertical ? m_height - static_cast<int>(client.bottom) : m_width - static_cast<int>(client.right);
    const auto target = controls::ScrollTarget(request, position, thumb, {line, page, std::max(0, last)});
    if (!target)
        return;
    const int next = *target;
    if (vertical)
        ScrollTo(next, m_left);
    else
        ScrollTo(m_top, next);
}

void DocumentView::ScrollTo(int top, int left) {
    const RECT client = Client();
    top = std::clamp(top, 0, std::max(0, m_height - static_cast<int>(client.bottom)));
    left = std::clamp(left, 0, std::max(0, m_width - static_cast<int>(client.right)));
    const bool moved = top != m_top || left != m_left;
    m_top = top;
    m_left = left;
    UpdateScrollBars();
    // Repaints only on a real move, so a request at either end of the range causes no drawing.
    if (moved)
        InvalidateRect(m_hwnd, nullptr, FALSE);
}

void DocumentView::UpdateScrollBars() {
    const RECT client = Client();
    SCROLLINFO vertical;
    vertical.fMask = SIF_ALL;
    // The range is inclusive and the page counts within it: a height of 400 in a window of 300
    // gives nMax 399 and a last position of 399 - 300 + 1 = 100, the same limit ScrollTo clamps
    // to.
    vertical.nMax = std::max(0, m_height - 1);
    vertical.nPage = static_cast<UINT>(std::max<LONG>(0, client.bottom));
    vertical.nPos = m_top;
    SetScrollInfo(m_hwnd, SB_VERT, &vertical, FALSE);
    SCROLLINFO horizontal;
    horizontal.fMask = SIF_ALL;
    horizontal.nMax = std::max(0, m_width - 1);
    horizontal.nPage = static_cast<UINT>(std::max<LONG>(0, client.right));
    horizontal.nPos = m_left;
    SetScrollInfo(m_hwnd, SB_HORZ, &horizontal, FALSE);
}

RECT DocumentView::Client() const {
    RECT client;
    GetClientRect(m_hwnd, &client);
    return client;
}

void DocumentView::OnPaint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_hwnd, &ps);
    const RECT client = Client();
    controls::FillBox(dc, client, controls::kWindowColour);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, controls::kTextColour);
    for (const auto& line : m_lines) {
        const int y = line.top - m_top;
        if (y + line.height <= 0)
            continue;
        // Lines are stored from top to bottom, so the first one below the window ends the walk.
        if (y >= client.bottom)
            break;
        const HGDIOBJ old = SelectObject(dc, FontOf(line.style));
        if (line.style == Style::ListItem) {
            const int s = controls::Scale();
            const int dot = 4 * s;
            // Centres the dot in the list indent. At scale 1, unscrolled, the text starts at 18
            // and the dot runs from 18 - 7 - 2 = 9 to 13.
            const int x = line.indent - m_left - kListIndent * s / 2 - dot / 2;
            const int cy = y + line.height / 2;
            controls::FillBox(dc, RECT{x, cy - dot / 2, x + dot, cy + dot / 2}, controls::kTextColour);
        }
        // Half the line gap goes above the text, the rest stays below.
        ExtTextOut(dc, line.indent - m_left, y + kLineGap * controls::Scale() / 2, 0, nullptr, line.text.c_str(),
                   static_cast<UINT>(line.text.size()), nullptr);
        SelectObject(dc, old);
    }
    SCROLLINFO vertical;
    vertical.fMask = SIF_ALL;
    SCROLLINFO horizontal;
    horizontal.fMask = SIF_ALL;
    GetScrollInfo(m_hwnd, SB_VERT, &vertical);
    GetScrollInfo(m_hwnd, SB_HORZ, &horizontal);
    // Drawn last, so that the marks lie over the text.
    controls::DrawScrollMarks(dc, client, vertical, horizontal);
    EndPaint(m_hwnd, &ps);
}

} // namespace ce
