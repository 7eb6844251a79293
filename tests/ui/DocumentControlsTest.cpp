// The tree view, the note and the HTML view of the phone's stock programs: their scroll ranges and
// WM_VSCROLL / WM_HSCROLL line requests, and the HTML view's reading of a page.

#include "device/stock/ScrollPrograms.h"
#include "platform/user/HtmlView.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

namespace travona::testing {
namespace {

// Starts three stock programs and checks that their document controls report sensible scroll
// ranges and stop at both ends, then checks separately how HTML markup is split into styled
// blocks. For scrolling, Control starts a program and finds its document window, Request sends one
// scroll message and Bar reads the state back. The parser test calls HtmlView::Parse directly and
// uses no window.
class DocumentControlsTest : public DeviceFixture {
protected:
    ce::HWND Control(const std::u16string& exe, const char16_t* title) {
        Start(exe);
        Idle();
        ce::Device::HostScope scope(device());
        // The control is taken to be the main window's first child, so a program that puts another
        // child in front of it would break the scroll test.
        return ce::GetWindow(ce::FindWindow(nullptr, title), ce::GW_CHILD);
    }

    ce::SCROLLINFO Bar(ce::HWND control, int bar) {
        ce::Device::HostScope scope(device());
        ce::SCROLLINFO info;
        info.fMask = ce::SIF_ALL;
        EXPECT_TRUE(ce::GetScrollInfo(control, bar, &info));
        return info;
    }

    void Request(ce::HWND control, ce::UINT message, ce::WORD code) {
        ce::Device::HostScope scope(device());
        // The code fills the low word of wParam. SendMessage returns after the control has handled
        // the request, so Bar can be read at once without going idle.
        ce::SendMessage(control, message, code, 0);
    }
};

TEST_F(DocumentControlsTest, EachControlScrollsLineByLineWithinItsRange) {
    struct Case {
        const char16_t* exe;
        const char16_t* title;
        bool wider; // the content is wider than the screen
    };
    const Case cases[] = {
        {u"\\Windows\\Folders.exe", stock::kFoldersTitle, false},
        {u"\\Windows\\InkNote.exe", stock::kInkNoteTitle, true},
        {u"\\Windows\\WebPage.exe", stock::kWebPageTitle, true},
    };
    for (const auto& c : cases) {
        const ce::HWND control = Control(c.exe, c.title);
        ASSERT_TRUE(control);
        // A snapshot from before any scrolling; later checks read only the position again and rely
        // on this range staying the same.
        const ce::SCROLLINFO v = Bar(control, ce::SB_VERT);
        EXPECT_EQ(v.nMin, 0);
        EXPECT_GT(v.nMax + 1, static_cast<int>(v.nPage)) << "taller than the control";
        EXPECT_EQ(v.nPos, 0);
        Request(control, ce::WM_VSCROLL, ce::SB_LINEUP);
        EXPECT_EQ(Bar(control, ce::SB_VERT).nPos, 0);
        Request(control, ce::WM_VSCROLL, ce::SB_LINEDOWN);
        const int line = Bar(control, ce::SB_VERT).nPos;
        EXPECT_GT(line, 0);
        Request(control, ce::WM_VSCROLL, ce::SB_LINEDOWN);
        // Holds only while the content is at least two lines longer than the page; otherwise the
        // second step would be cut short at the end.
        EXPECT_EQ(Bar(control, ce::SB_VERT).nPos, 2 * line) << "lines are all one step";
        Request(control, ce::WM_VSCROLL, ce::SB_BOTTOM);
        // nMax is inclusive, so the content is nMax + 1 long. With nMax 499 and a page of 200, the
        // last position is 300, which shows 300 to 499.
        const int last = v.nMax - static_cast<int>(v.nPage) + 1;
        EXPECT_EQ(Bar(control, ce::SB_VERT).nPos, last);
        Request(control, ce::WM_VSCROLL, ce::SB_LINEDOWN);
        EXPECT_EQ(Bar(control, ce::SB_VERT).nPos, last);

        const ce::SCROLLINFO h = Bar(control, ce::SB_HORZ);
        EXPECT_EQ(h.nMax + 1 > static_cast<int>(h.nPage), c.wider);
        Request(control, ce::WM_HSCROLL, ce::SB_LINERIGHT);
        const int step = Bar(control, ce::SB_HORZ).nPos;
        EXPECT_EQ(step > 0, c.wider);
        Request(control, ce::WM_HSCROLL, ce::SB_LINELEFT);
        EXPECT_EQ(Bar(control, ce::SB_HORZ).nPos, 0);
        Request(control, ce::WM_HSCROLL, ce::SB_RIGHT);
        // Content narrower than the page would give a negative end: nMax 99 with a page of 240
        // gives -140, which becomes 0.
        EXPECT_EQ(Bar(control, ce::SB_HORZ).nPos, std::max(0, h.nMax - static_cast<int>(h.nPage) + 1));
    }
}

TEST_F(DocumentControlsTest, TheHtmlViewReadsTheElementsOfASimplePage) {
    using Style = ce::DocumentView::Style;
    struct Case {
        std::u16string markup;
        std::vector<ce::DocumentView::Block> blocks;
    };
    auto same = [](const std::vector<ce::DocumentView::Block>& a, const std::vector<ce::DocumentView::Block>& b) {
        // Equal lengths are settled first because the loop indexes both lists by the size of one.
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].style != b[i].style || a[i].text != b[i].text)
                return false;
        return true;
    };
    // Body text folds spaces and newlines into one space, while preformatted text keeps them and
    // starts a block at each newline. Tag case and a missing closing tag don't matter, inline tags
    // don't split a block, unknown entities and a lone ampersand stay as written, and a tag cut
    // off by the end of the page is dropped.
    const Case cases[] = {
        {u"<h1>Title</h1><p>One   two\nthree</p>", {{Style::Heading1, u"Title"}, {Style::Body, u"One two three"}}},
        {u"<head><title>Hidden</title></head>text<br>more", {{Style::Body, u"text"}, {Style::Body, u"more"}}},
        {u"<pre>a  b\nc</pre>", {{Style::Preformatted, u"a  b"}, {Style::Preformatted, u"c"}}},
        {u"<ul><li>x</li><LI>y</ul>", {{Style::ListItem, u"x"}, {Style::ListItem, u"y"}}},
        {u"&lt;b&gt; &amp; &#65; &bogus; &", {{Style::Body, u"<b> & A &bogus; &"}}},
        {u"<p class=\"x\">kept <i>inline</i></p><unknown>too", {{Style::Body, u"kept inline"}, {Style::Body, u"too"}}},
        {u"cut off <a href=", {{Style::Body, u"cut off"}}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(same(ce::HtmlView::Parse(c.markup), c.blocks)) << std::string(c.markup.begin(), c.markup.end());
}

} // namespace
} // namespace travona::testing
