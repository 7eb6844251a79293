// The tree view made by a test window: items inserted sorted or last, expanding and collapsing as
// the vertical range shows it, a parent refusing an expansion, the caret, and walking the items.

#include "platform/user/CommonControls.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

namespace travona::testing {
namespace {

// Drives a tree view control through window messages and checks both its answers and the
// notifications it sends its owner. SetUp opens a device scope, then makes the owner window and
// the tree as its child. The owner's procedure logs each notification code in notes and can veto
// the expansion of the item held in refused. Add, Next, TextOf and VerticalMax wrap the messages,
// so they need the scope and the tree that SetUp leaves open.
class TreeViewTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    void SetUp() override {
        DeviceFixture::SetUp();
        scope.emplace(device());
        ce::InitCommonControls();
        ce::WNDCLASS wc;
        wc.lpszClassName = u"TreeOwner";
        // A nonzero answer to TVN_ITEMEXPANDING stops the expansion. Every other notification gets
        // 0, and itemNew is read only after the code has matched.
        wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
            if (m == ce::WM_NOTIFY) {
                const auto* note = reinterpret_cast<const ce::NMTREEVIEW*>(l);
                notes.push_back(note->hdr.code);
                return note->hdr.code == ce::TVN_ITEMEXPANDING && note->itemNew.hItem == refused;
            }
            return ce::DefWindowProc(h, m, w, l);
        };
        ce::RegisterClass(&wc);
        parent = ce::CreateWindowEx(0, u"TreeOwner", u"", ce::WS_VISIBLE, 0, 0, 240, 200, ce::HWND{}, ce::HMENU{},
                                    ce::HINSTANCE{}, nullptr);
        tree = ce::CreateWindowEx(0, ce::WC_TREEVIEW, u"", ce::WS_CHILD | ce::WS_VISIBLE | ce::TVS_HASBUTTONS, 0, 0, 240,
                                  200, parent, ce::HMENU{3}, ce::HINSTANCE{}, nullptr);
        ASSERT_TRUE(tree);
    }

    void TearDown() override {
        // The windows go while the scope is still open, and the scope closes before the base class
        // tears the device down.
        ce::DestroyWindow(parent);
        scope.reset();
        DeviceFixture::TearDown();
    }

    ce::HTREEITEM Add(ce::HTREEITEM under, const char16_t* text, ce::HTREEITEM after = ce::TVI_LAST) {
        // pszText takes a writable pointer, so the literal is copied. SendMessage returns only
        // when the message is handled, so the local copy lives long enough.
        std::u16string name = text;
        ce::TVINSERTSTRUCT insert;
        insert.hParent = under;
        insert.hInsertAfter = after;
        insert.item.mask = ce::TVIF_TEXT;
        insert.item.pszText = name.data();
        return ce::HTREEITEM{static_cast<std::uint32_t>(ce::SendMessage(tree, ce::TVM_INSERTITEM, 0, reinterpret_cast<ce::LPARAM>(&insert)))};
    }
    ce::HTREEITEM Next(ce::UINT relation, ce::HTREEITEM item) {
        return ce::HTREEITEM{static_cast<std::uint32_t>(ce::SendMessage(tree, ce::TVM_GETNEXTITEM, relation, static_cast<ce::LPARAM>(item.value)))};
    }
    std::u16string TextOf(ce::HTREEITEM item) {
        char16_t buffer[64] = {};
        ce::TVITEM get;
        get.mask = ce::TVIF_TEXT;
        get.hItem = item;
        get.pszText = buffer;
        get.cchTextMax = 64;
        ce::SendMessage(tree, ce::TVM_GETITEM, 0, reinterpret_cast<ce::LPARAM>(&get));
        return buffer;
    }
    int VerticalMax() {
        ce::SCROLLINFO info;
        info.fMask = ce::SIF_RANGE;
        ce::GetScrollInfo(tree, ce::SB_VERT, &info);
        // The range counts rows from 0, so nMax is the index of the last row shown: 0 for one row,
        // 5 for six.
        return info.nMax;
    }

    std::optional<ce::Device::HostScope> scope;
    ce::HWND parent;
    ce::HWND tree;
    ce::HTREEITEM refused;
    std::vector<ce::UINT> notes;
};

TEST_F(TreeViewTest, ItemsSortExpandAndWalk) {
    const ce::HTREEITEM top = Add(ce::TVI_ROOT, u"Top");
    for (const char16_t* name : {u"delta", u"Alpha", u"charlie", u"Bravo"})
        Add(top, name, ce::TVI_SORT);
    // Sorted, it would come before the others; the default TVI_LAST puts it at the end, whatever
    // the order of its siblings.
    const ce::HTREEITEM last = Add(top, u"aardvark"); // last, not sorted
    std::vector<std::u16string> order;
    for (ce::HTREEITEM c = Next(ce::TVGN_CHILD, top); c; c = Next(ce::TVGN_NEXT, c))
        order.push_back(TextOf(c));
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Alpha", u"Bravo", u"charlie", u"delta", u"aardvark"}));
    EXPECT_EQ(Next(ce::TVGN_PARENT, last), top);
    EXPECT_EQ(Next(ce::TVGN_ROOT, ce::HTREEITEM{}), top);
    // The count takes in items hidden under a closed parent: top, four sorted children and
    // aardvark make 6.
    EXPECT_EQ(ce::SendMessage(tree, ce::TVM_GETCOUNT, 0, 0), 6);

    EXPECT_EQ(VerticalMax(), 0); // only the top item shows
    EXPECT_TRUE(ce::SendMessage(tree, ce::TVM_EXPAND, ce::TVE_EXPAND, static_cast<ce::LPARAM>(top.value)));
    EXPECT_EQ(VerticalMax(), 5);
    EXPECT_EQ(notes, (std::vector<ce::UINT>{ce::TVN_ITEMEXPANDING, ce::TVN_ITEMEXPANDED}));
    // The branch is already open, so there is nothing to expand and the answer is 0.
    EXPECT_FALSE(ce::SendMessage(tree, ce::TVM_EXPAND, ce::TVE_EXPAND, static_cast<ce::LPARAM>(top.value)));

    // The caret in a branch that closes moves up to the branch.
    EXPECT_TRUE(ce::SendMessage(tree, ce::TVM_SELECTITEM, ce::TVGN_CARET, static_cast<ce::LPARAM>(last.value)));
    // top is open here, so the toggle closes it and hides the item that holds the caret.
    EXPECT_TRUE(ce::SendMessage(tree, ce::TVM_EXPAND, ce::TVE_TOGGLE, static_cast<ce::LPARAM>(top.value)));
    EXPECT_EQ(VerticalMax(), 0);
    EXPECT_EQ(Next(ce::TVGN_CARET, ce::HTREEITEM{}), top);

    refused = top;
    // Drops the codes logged by the steps above, so the next comparison sees the refused attempt
    // alone.
    notes.clear();
    EXPECT_FALSE(ce::SendMessage(tree, ce::TVM_EXPAND, ce::TVE_EXPAND, static_cast<ce::LPARAM>(top.value)));
    // The owner was asked, but no TVN_ITEMEXPANDED follows a refusal.
    EXPECT_EQ(notes, (std::vector<ce::UINT>{ce::TVN_ITEMEXPANDING}));
    EXPECT_EQ(VerticalMax(), 0);

    // Deleting the branch takes its five children with it, so the count falls from 6 to 0 and the
    // caret, which stood on top, is left without an item.
    EXPECT_TRUE(ce::SendMessage(tree, ce::TVM_DELETEITEM, 0, static_cast<ce::LPARAM>(top.value)));
    EXPECT_EQ(ce::SendMessage(tree, ce::TVM_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(Next(ce::TVGN_CARET, ce::HTREEITEM{}));
}

} // namespace
} // namespace travona::testing
