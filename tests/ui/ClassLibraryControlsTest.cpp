// The class library's list and tree controls taking over the controls a dialog template made: the
// list draws and measures its own rows through the notifications reflected from the dialog, the tree
// hears its own expanding notification and fills the branch, the platform's controls keep answering
// their messages, and what the controls leave unhandled still reaches the dialog.

#include "platform/gdi/Gdi.h"
#include "platform/shell/ShellFileInfo.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/user/CommonControls.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"
#include "tests/common/ProbeRecord.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace travona::testing {
namespace {

// The template, the dialog class and the fixture's lookups share these ids, so a change here
// carries through to all of them.
constexpr ce::WORD kControlsDialog = 300;
constexpr int kListId = 1001;
constexpr int kTreeId = 1002;
// The list reports this height when asked to measure, and the test compares it with the row's
// rectangle on screen.
constexpr ce::UINT kRowHeight = 30;
// The test compares screen pixels with these two colours for exact equality, so a replacement must
// come back from the screen unchanged.
constexpr ce::COLORREF kSelectedFill = ce::RGB(116, 108, 116);
constexpr ce::COLORREF kPlainFill = ce::RGB(0xF0, 0xE0, 0x10);

// The template makes plain platform controls. The list's final style is set only in OnInitDialog,
// once the class library's object holds the window. In dialog units the list spans 2 to 72
// vertically and the tree 76 to 146, so they do not overlap.
constexpr std::array kControlItems = {
    ce::DialogItemTemplate{u"SysListView32", u"", kListId, ce::WS_VISIBLE | ce::LVS_SHOWSELALWAYS | ce::LVS_EDITLABELS, 0, 2,
                           2, 116, 70},
    ce::DialogItemTemplate{u"SysTreeView32", u"", kTreeId, ce::WS_VISIBLE | ce::TVS_HASBUTTONS | ce::TVS_SHOWSELALWAYS, 0,
                           2, 76, 116, 70},
};
constexpr std::array kDialogs = {
    ce::DialogTemplate{kControlsDialog, u"Controls", ce::WS_POPUP | ce::WS_VISIBLE, 0, 0, 0, 120, 150, u"Tahoma", 8,
                       kControlItems},
};
constexpr ce::ResourceTable kResources{kDialogs, {}, {}};

using Record = travona::testing::ProbeRecord;

// Draws its own rows, in one colour when selected and another when not.
class OwnerList final : public ce::ui::CListCtrl {
public:
    explicit OwnerList(Record& record) : m_record(record) {}

protected:
    // Returning true marks a message as handled, so the dialog does not see it; anything else goes
    // to the base class, which leaves the platform's list to work as usual.
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override {
        if (message == ce::ui::WM_REFLECT_BASE + ce::WM_MEASUREITEM) {
            // The answer is written into the sender's own structure; the return value does not
            // carry the height.
            reinterpret_cast<ce::MEASUREITEMSTRUCT*>(lParam)->itemHeight = kRowHeight;
            m_record.Add("list measure");
            result = ce::TRUE;
            return true;
        }
        if (message == ce::ui::WM_REFLECT_BASE + ce::WM_DRAWITEM) {
            const auto* draw = reinterpret_cast<const ce::DRAWITEMSTRUCT*>(lParam);
            const ce::HBRUSH brush = ce::CreateSolidBrush((draw->itemState & ce::ODS_SELECTED) ? kSelectedFill : kPlainFill);
            ce::FillRect(draw->hDC, &draw->rcItem, brush);
            // A brush is made for each row drawn, so it must be deleted each time or every repaint
            // would leak one.
            ce::DeleteObject(brush);
            // Adds the row's index to the entry, such as "list draw 2", so that the test can count
            // each row's drawing apart.
            m_record.Add("list draw " + std::to_string(draw->itemID));
            result = ce::TRUE;
            return true;
        }
        return CListCtrl::OnWndMsg(message, wParam, lParam, result);
    }

private:
    // Belongs to the fixture; the dialog and its controls live only inside the program's run.
    Record& m_record;
};

// Fills a branch the first time it opens, as a lazy folder tree does.
class LazyTree final : public ce::ui::CTreeCtrl {
public:
    explicit LazyTree(Record& record) : m_record(record) {}
    // Index in the system image list, given to every child the tree inserts. The dialog must set
    // it before the first branch opens; until then it is -1.
    int folder_icon = -1;

protected:
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override {
        // The cast is made for every message, but note is read only after the check on the message
        // has passed, since lParam means something else for other messages.
        const auto* note = reinterpret_cast<const ce::NMTREEVIEW*>(lParam);
        if (message == ce::ui::WM_REFLECT_BASE + ce::WM_NOTIFY && note->hdr.code == ce::TVN_ITEMEXPANDING) {
            // Closing a branch sends the same notification with another action. It is still
            // answered here, but neither recorded nor used to fill.
            if (note->action != ce::TVE_COLLAPSE) {
                m_record.Add("tree expanding");
                // An item that already has a child is left alone, so reopening a branch does not
                // double its entries.
                if (!GetChildItem(note->itemNew.hItem))
                    for (const char16_t* name : {u"Beta", u"Alpha"}) {
                        // The structure wants a writable pointer, so the name is copied into a
                        // string that lives until InsertItem returns.
                        std::u16string text = name;
                        ce::TVINSERTSTRUCT insert;
                        insert.hParent = note->itemNew.hItem;
                        // Sorted insertion puts Alpha first although Beta is inserted first; the
                        // test relies on this to tell sorting from mere appending.
                        insert.hInsertAfter = ce::TVI_SORT;
                        insert.item.mask = ce::TVIF_TEXT | ce::TVIF_IMAGE | ce::TVIF_SELECTEDIMAGE | ce::TVIF_CHILDREN;
                        insert.item.pszText = text.data();
                        insert.item.iImage = insert.item.iSelectedImage = folder_icon;
                        // Claims children that do not exist yet. This gives the item its opening
                        // mark, and the children are made when it is opened, to any depth.
                        insert.item.cChildren = 1;
                        InsertItem(&insert);
                    }
            }
            // Zero lets the branch open, as a nonzero answer to this notification would prevent
            // it. Returning true then keeps the notification from the dialog.
            result = 0;
            return true;
        }
        return CTreeCtrl::OnWndMsg(message, wParam, lParam, result);
    }

private:
    Record& m_record;
};

class ControlsDialog final : public ce::ui::CDialog {
public:
    explicit ControlsDialog(Record& record) : CDialog(kControlsDialog), m_record(record), m_list(record), m_tree(record) {}

protected:
    ce::BOOL OnInitDialog() override {
        // The object must hold the window before the style changes and the rows go in, since
        // requests to measure and draw are reflected to the object only from then on. The second
        // attempt is made on purpose, to record that a window already held is refused.
        m_record.Add(m_list.SubclassDlgItem(kListId, this) ? "list taken" : "list refused");
        m_record.Add(m_list.SubclassDlgItem(kListId, this) ? "list taken twice" : "list refused twice");
        // Clears the template's type, selection and label-editing bits first and then sets the new
        // ones, so nothing of the old type remains mixed in.
        m_list.ModifyStyle(ce::LVS_TYPEMASK | ce::LVS_SHOWSELALWAYS | ce::LVS_EDITLABELS, 0x4405);
        // Kept as a member, since the list goes on using the image list after this method returns.
        m_images.Create(18, 18, ce::ILC_COLOR24 | ce::ILC_MASK, 0, 1);
        m_list.SetImageList(&m_images, ce::LVSIL_SMALL);
        m_list.InsertColumn(0, u"Column");
        // Inserting at the current count appends, so the rows get the indexes 0, 1 and 2 in this
        // order.
        for (const char16_t* name : {u"One", u"Two", u"Three"})
            m_list.InsertItem(m_list.GetItemCount(), name);
        // For the last column, here the only one, this setting stretches it over the rest of the
        // list's width, so the rows are wide enough to sample in the middle.
        m_list.SetColumnWidth(0, ce::LVSCW_AUTOSIZE_USEHEADER);
        // The first row starts selected, which is why the test expects the selected colour there
        // and the plain one below.
        m_list.SetItemState(0, ce::LVIS_SELECTED | ce::LVIS_FOCUSED, ce::LVIS_SELECTED | ce::LVIS_FOCUSED);

        // Taken before the root is inserted and opened, so that the opening at the end already
        // reaches the tree's own handler.
        m_record.Add(m_tree.SubclassDlgItem(kTreeId, this) ? "tree taken" : "tree refused");
        ce::SHFILEINFO info;
        // With these flags the call returns the system image list itself, and info.iIcon is the
        // folder's index in it. Both are needed: the tree shows the list, the items name the
        // index.
        const auto system = ce::SHGetFileInfo(u"\\", 0, &info, sizeof info, ce::SHGFI_SYSICONINDEX | ce::SHGFI_SMALLICON);
        m_tree.folder_icon = info.iIcon;
        m_tree.SetImageList(ce::HIMAGELIST{static_cast<std::uint32_t>(system)}, ce::TVSIL_NORMAL);
        ce::TVINSERTSTRUCT root;
        root.hParent = ce::TVI_ROOT;
        root.hInsertAfter = ce::TVI_LAST;
        std::u16string text = u"\\";
        root.item.mask = ce::TVIF_TEXT | ce::TVIF_CHILDREN | ce::TVIF_IMAGE | ce::TVIF_SELECTEDIMAGE;
        root.item.pszText = text.data();
        root.item.cChildren = 1;
        root.item.iImage = root.item.iSelectedImage = info.iIcon;
        // Opening the root sends the expanding notification, so the first fill happens before the
        // dialog has finished initialising. The icon index and the root's claim of having children
        // must be set by then.
        m_tree.Expand(m_tree.InsertItem(&root), ce::TVE_EXPAND);
        return ce::TRUE;
    }

    // Records what still arrives at the dialog and then passes it on unchanged. The tests expect
    // no entry for what the controls answered themselves, and one for the expanded notification
    // that the tree leaves alone.
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override {
        if (message == ce::WM_DRAWITEM || message == ce::WM_MEASUREITEM)
            m_record.Add("dialog owner-draw message");
        if (message == ce::WM_NOTIFY) {
            const ce::UINT code = reinterpret_cast<const ce::NMHDR*>(lParam)->code;
            if (code == ce::TVN_ITEMEXPANDING)
                m_record.Add("dialog expanding");
            if (code == ce::TVN_ITEMEXPANDED)
                m_record.Add("dialog expanded");
        }
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }

private:
    Record& m_record;
    OwnerList m_list;
    LazyTree m_tree;
    ce::ui::CImageList m_images;
};

class ClassLibraryControlsTest : public DeviceFixture {
protected:
    // No shell is started, so the dialog is the window that the screenshots and taps meet.
    bool BootShell() const override { return false; }

    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"controls", [this](ce::HINSTANCE, const std::u16string&, int) {
            // Registers the list and tree window classes, without which the template's controls
            // could not be created.
            ce::InitCommonControls();
            ControlsDialog dialog(m_record);
            // Stays inside the call while the dialog is open; the tests do their work during that
            // time.
            return static_cast<int>(dialog.DoModal());
        });
        // Resources are registered under the same image name as the program, which is how the
        // dialog's template is found by its number.
        ce::RegisterImageResources(device, u"controls", kResources);
    }

    void SetUp() override {
        DeviceFixture::SetUp();
        InstallImage(u"\\Windows\\Controls.exe", "controls");
        Start(u"\\Windows\\Controls.exe");
        // By the time this returns the dialog's initialisation has run, so its records and both
        // controls can be examined.
        Idle();
        ce::Device::HostScope scope(device());
        const ce::HWND dialog = ce::FindWindow(ce::ui::kDialogClass, u"Controls");
        // A fatal failure in SetUp makes the test framework skip the test's body, so no test runs
        // with unset handles.
        ASSERT_TRUE(dialog);
        list = ce::GetDlgItem(dialog, kListId);
        tree = ce::GetDlgItem(dialog, kTreeId);
    }

    // Gives a row's rectangle in screen coordinates, as screenshots and taps need it. Only the
    // upper left corner is converted and the size is added back: a row from 30 to 60 in the list
    // whose top lands at 50 becomes 50 to 80.
    ce::RECT ScreenRow(int index) {
        ce::Device::HostScope scope(device());
        // The message reads from the left field which part of the row is wanted and then
        // overwrites the whole rectangle.
        ce::RECT row{ce::LVIR_BOUNDS, 0, 0, 0};
        EXPECT_TRUE(ce::SendMessage(list, ce::LVM_GETITEMRECT, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&row)));
        ce::POINT corner{row.left, row.top};
        ce::ClientToScreen(list, &corner);
        return ce::RECT{corner.x, corner.y, corner.x + row.right - row.left, corner.y + row.bottom - row.top};
    }

    // Lists the texts of the direct children in the tree's own order, so the result shows sorting
    // as well as content. An item without children gives an empty list.
    std::vector<std::u16string> Children(ce::HTREEITEM item) {
        ce::Device::HostScope scope(device());
        std::vector<std::u16string> names;
        for (auto child = ce::SendMessage(tree, ce::TVM_GETNEXTITEM, ce::TVGN_CHILD, static_cast<ce::LPARAM>(item.value));
             child; child = ce::SendMessage(tree, ce::TVM_GETNEXTITEM, ce::TVGN_NEXT, child)) {
            char16_t text[32] = {};
            ce::TVITEM get;
            get.mask = ce::TVIF_TEXT;
            get.hItem = ce::HTREEITEM{static_cast<std::uint32_t>(child)};
            get.pszText = text;
            get.cchTextMax = 32;
            ce::SendMessage(tree, ce::TVM_GETITEM, 0, reinterpret_cast<ce::LPARAM>(&get));
            names.push_back(text);
        }
        return names;
    }

    ce::HTREEITEM Next(ce::UINT relation, ce::HTREEITEM item) {
        ce::Device::HostScope scope(device());
        // When the root is asked for, the item plays no part, so callers may pass an empty handle.
        return ce::HTREEITEM{static_cast<std::uint32_t>(ce::SendMessage(tree, ce::TVM_GETNEXTITEM, relation, static_cast<ce::LPARAM>(item.value)))};
    }

    // Filled by the dialog and its controls while the program runs, and read by the tests.
    Record m_record;
    ce::HWND list;
    ce::HWND tree;
};

TEST_F(ClassLibraryControlsTest, ASubclassedListMeasuresAndDrawsItsOwnRows) {
    EXPECT_EQ(m_record.Count("list taken"), 1u);
    EXPECT_EQ(m_record.Count("list refused twice"), 1u) << "a window already held is not taken again";
    EXPECT_EQ(m_record.Count("list measure"), 1u);
    EXPECT_EQ(m_record.Count("dialog owner-draw message"), 0u) << "the list's own object answered";
    {
        ce::Device::HostScope scope(device());
        EXPECT_EQ(ce::SendMessage(list, ce::LVM_GETITEMCOUNT, 0, 0), 3) << "the platform's list still answers";
        // Compares chosen bits only. The mask includes 0x200, which the expected value lacks, so
        // the check also proves that a bit was cleared and not just that others were set.
        EXPECT_EQ(static_cast<ce::DWORD>(ce::GetWindowLong(list, ce::GWL_STYLE)) & 0x4605u, 0x4405u);
    }
    const ce::Surface shot = Shot();
    const std::array expected = {kSelectedFill, kPlainFill, kPlainFill};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ce::RECT row = ScreenRow(i);
        EXPECT_EQ(row.bottom - row.top, static_cast<ce::LONG>(kRowHeight));
        EXPECT_EQ(shot.pixel((row.left + row.right) / 2, (row.top + row.bottom) / 2), expected[static_cast<std::size_t>(i)]);
        // At least once, since a row may be repainted any number of times.
        EXPECT_GE(m_record.Count("list draw " + std::to_string(i)), 1u);
    }
    // A tap moves the selection, and the list draws the change itself.
    const ce::RECT third = ScreenRow(2);
    Console("tap " + std::to_string(third.left + 10) + " " + std::to_string((third.top + third.bottom) / 2));
    Idle();
    const ce::Surface after = Shot();
    const ce::RECT first = ScreenRow(0);
    // Both rows must change: the one that lost the selection is repainted plain, the tapped one
    // filled as selected.
    EXPECT_EQ(after.pixel(first.left + 10, (first.top + first.bottom) / 2), kPlainFill);
    EXPECT_EQ(after.pixel(third.left + 10, (third.top + third.bottom) / 2), kSelectedFill);
}

TEST_F(ClassLibraryControlsTest, ASubclassedTreeFillsEachBranchFromItsOwnNotification) {
    EXPECT_EQ(m_record.Count("tree taken"), 1u);
    // The one opening so far is the root's, made by the dialog as it initialised.
    EXPECT_EQ(m_record.Count("tree expanding"), 1u);
    EXPECT_EQ(m_record.Count("dialog expanding"), 0u) << "the tree's object answered its own notification";
    EXPECT_EQ(m_record.Count("dialog expanded"), 1u) << "what the tree leaves goes on to the dialog";
    const ce::HTREEITEM root = Next(ce::TVGN_ROOT, ce::HTREEITEM{});
    EXPECT_EQ(Children(root), (std::vector<std::u16string>{u"Alpha", u"Beta"})) << "inserted sorted";

    // A tap on the first child's opening mark opens it, through the same notification.
    const ce::HTREEITEM alpha = Next(ce::TVGN_CHILD, root);
    ce::POINT mark;
    {
        ce::Device::HostScope scope(device());
        // The item's handle goes in through the left field, and the message replaces it with the
        // rectangle.
        ce::RECT text{static_cast<ce::LONG>(alpha.value), 0, 0, 0};
        ASSERT_TRUE(ce::SendMessage(tree, ce::TVM_GETITEMRECT, ce::FALSE, reinterpret_cast<ce::LPARAM>(&text)));
        ce::TVHITTESTINFO hit;
        // Tries each x along the middle of the row until the tree reports the opening mark, so the
        // test does not depend on indentation or mark size. The check after the loop catches a row
        // where none was found.
        for (hit.pt = ce::POINT{0, (text.top + text.bottom) / 2}; hit.pt.x < text.right; ++hit.pt.x) {
            ce::SendMessage(tree, ce::TVM_HITTEST, 0, reinterpret_cast<ce::LPARAM>(&hit));
            if (hit.flags == ce::TVHT_ONITEMBUTTON)
                break;
        }
        ASSERT_EQ(hit.flags, ce::TVHT_ONITEMBUTTON);
        mark = hit.pt;
        // Hit testing works in the tree's client coordinates, the tap in screen coordinates.
        ce::ClientToScreen(tree, &mark);
    }
    Console("tap " + std::to_string(mark.x) + " " + std::to_string(mark.y));
    Idle();
    // Two openings now: the root's and this one.
    EXPECT_EQ(m_record.Count("tree expanding"), 2u);
    EXPECT_EQ(Children(alpha), (std::vector<std::u16string>{u"Alpha", u"Beta"}));
    Console("tap " + std::to_string(mark.x) + " " + std::to_string(mark.y)); // closes: not announced as an opening
    Idle();
    EXPECT_EQ(m_record.Count("tree expanding"), 2u);
    EXPECT_EQ(Children(alpha).size(), 2u) << "a branch is filled once";
}

} // namespace
} // namespace travona::testing
