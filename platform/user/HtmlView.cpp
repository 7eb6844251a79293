/*
 * Turns HTML markup into styled text blocks and hands them to a DocumentView, which lays them out,
 * paints and scrolls them. DTM_ADDTEXTW only adds to the stored source; WM_SETTEXT,
 * DTM_ENDOFSOURCE and DTM_CLEAR call Show, which parses the whole source again. Parse makes one
 * pass, feeding characters and tags to a PageBuilder, and Finish comes last to store the block
 * still open.
 */
#include "platform/user/HtmlView.h"

#include "platform/kernel/Strings.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/DocumentControls.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ce {

namespace {

using Style = DocumentView::Style;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// "&name;" or "&#number;" at `at` (the ampersand): the character and the entity's length, or the
// ampersand itself when it starts no entity the view knows.
std::pair<char16_t, std::size_t> Entity(std::u16string_view text, std::size_t at) {
    // Without a semicolon close by, the ampersand is plain text. A length of 1 makes the caller go
    // on right after it, so the rest shows as written.
    const std::size_t end = text.find(u';', at);
    if (end == std::u16string_view::npos || end - at > 8)
        return {u'&', 1};
    const std::u16string name = FoldedCopy(text.substr(at + 1, end - at - 1));
    constexpr std::array<std::pair<std::u16string_view, char16_t>, 6> kNamed = {{
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u' '},
    }};
    for (const auto& [entity, c] : kNamed)
        if (name == entity)
            return {c, end - at + 1};
    if (name.size() > 1 && name[0] == u'#') {
        unsigned value = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            // The size test comes before the multiplication, so value stays below 655360 and
            // cannot overflow. For "&#65;" it goes 6, then 65, giving "A" and a length of 5. A
            // hexadecimal number fails at its "x" and shows as written.
            if (name[i] < u'0' || name[i] > u'9' || value > 0xFFFF)
                return {u'&', 1};
            value = value * 10 + static_cast<unsigned>(name[i] - u'0');
        }
        // Only values that fit one UTF-16 unit are taken, and never the null character.
        if (value > 0 && value <= 0xFFFF)
            return {static_cast<char16_t>(value), end - at + 1};
    }
    return {u'&', 1};
}

// Collects text into blocks as the tags open and close them.
class PageBuilder {
public:
    void Text(char16_t c) {
        if (m_skipping)
            return;
        // Each preformatted line becomes a block of its own, with its blanks kept.
        if (m_style == Style::Preformatted) {
            if (c == u'\n')
                EndBlock(Style::Preformatted);
            else if (c != u'\r')
                m_text += c;
            return;
        }
        // A run of blanks, line breaks included, becomes one space, and blanks at the start of a
        // block are dropped.
        if (IsBlank(c)) {
            if (!m_text.empty() && m_text.back() != u' ')
                m_text += u' ';
            return;
        }
        m_text += c;
    }

    void Tag(const std::u16string& name, bool closing) {
        if (name == u"title" || name == u"script" || name == u"style" || name == u"head") {
            m_skipping = !closing;
            return;
        }
        if (name == u"h1" || name == u"h2" || name == u"h3") {
            // The text so far must be stored under its old style before m_style changes.
            EndBlock(Style::Body);
            m_style = closing ? Style::Body : name == u"h1" ? Style::Heading1 : name == u"h2" ? Style::Heading2 : Style::Heading3;
        } else if (name == u"pre") {
            EndBlock(closing ? Style::Body : Style::Preformatted);
        } else if (name == u"li") {
            EndBlock(closing ? Style::Body : Style::ListItem);
        } else if (name == u"br") {
            // The style carries on, so a heading with a break in it becomes two heading blocks.
            EndBlock(m_style);
        } else if (name == u"p" || name == u"div" || name == u"ul" || name == u"ol" || name == u"tr" || name == u"table") {
            EndBlock(Style::Body);
        }
    }

    std::vector<DocumentView::Block> Finish() {
        EndBlock(Style::Body);
        return std::move(m_blocks);
    }

private:
    // Stores the collected text under the style it was collected in; `next` applies to what
    // follows.
    void EndBlock(Style next) {
        std::u16string text = std::move(m_text);
        m_text.clear();
        if (m_style != Style::Preformatted) {
            while (!text.empty() && text.back() == u' ')
                text.pop_back();
            if (!text.empty() && text.front() == u' ')
                text.erase(0, 1);
        }
        // Empty blocks are dropped, so nested or repeated block tags leave no gaps. Preformatted
        // ones are kept, as an empty line there is part of the text.
        if (!text.empty() || m_style == Style::Preformatted)
            m_blocks.push_back(DocumentView::Block{m_style, std::move(text)});
        m_style = next;
    }

    std::vector<DocumentView::Block> m_blocks;
    std::u16string m_text;
    Style m_style = Style::Body;
    bool m_skipping = false;
};

} // namespace

HtmlView::HtmlView(HWND hwnd) : m_hwnd(hwnd), m_view(hwnd) {}

std::vector<DocumentView::Block> HtmlView::Parse(const std::u16string& markup) {
    PageBuilder page;
    std::size_t at = 0;
    while (at < markup.size()) {
        const char16_t c = markup[at];
        if (c == u'<') {
            const std::size_t end = markup.find(u'>', at);
            if (end == std::u16string::npos)
                break; // a tag cut off at the end of the page shows nothing
            std::u16string_view tag(markup.data() + at + 1, end - at - 1);
            const bool closing = !tag.empty() && tag.front() == u'/';
            if (closing)
                tag.remove_prefix(1);
            // The name ends at a blank or a slash, so attributes and the slash of a self-closing
            // tag are left out. Tags the builder does not know change nothing, and the text around
            // them still shows.
            std::size_t nameEnd = 0;
            while (nameEnd < tag.size() && !IsBlank(tag[nameEnd]) && tag[nameEnd] != u'/')
                ++nameEnd;
            page.Tag(FoldedCopy(tag.substr(0, nameEnd)), closing);
            at = end + 1;
        } else if (c == u'&') {
            // The decoded character goes straight to Text, so an escaped angle bracket is shown
            // and never read as the start of a tag.
            const auto [character, length] = Entity(markup, at);
            page.Text(character);
            at += length;
        } else {
            page.Text(c);
            ++at;
        }
    }
    return page.Finish();
}

LRESULT HtmlView::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        // The source is kept here and not passed to DefWindowProc, so the markup does not become
        // the window's own text.
        m_source = lParam ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string();
        Show();
        return TRUE;
    case DTM_ADDTEXTW: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        if (!text)
            return 0;
        // Plain and marked-up pieces share one source, so plain ones are escaped on the way in and
        // Entity turns them back when the page is parsed.
        if (wParam) {
            // Plain text: shown as it stands, so its own angle brackets are no tags.
            for (const char16_t* p = text; *p; ++p)
                m_source += *p == u'<' ? std::u16string(u"&lt;") : *p == u'&' ? std::u16string(u"&amp;") : std::u16string(1, *p);
        } else {
            m_source += text;
        }
        return 0;
    }
    case DTM_ENDOFSOURCE:
        Show();
        return 0;
    case DTM_CLEAR:
        m_source.clear();
        Show();
        return 0;
    default:
        // The view gets the first look at messages not handled above; what it declines goes to
        // DefWindowProc.
        if (LRESULT result = 0; m_view.Handle(message, wParam, lParam, result))
            return result;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Wraps at a fixed page width times the scale, not at the width of the window.
void HtmlView::Show() { m_view.SetBlocks(Parse(m_source), kPageWidth * controls::Scale()); }

} // namespace ce
