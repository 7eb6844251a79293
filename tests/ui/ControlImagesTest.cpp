// Image lists and the views that draw them: images cut from bitmaps and icons, masked and drawn, bad
// handles refused; a list view's and a tree view's rows showing their images where their icon goes,
// a column fitted to its widest text, a branch's expanding notification once per opening, and a
// tree that paints nothing while its drawing is off.

#include "platform/gdi/Gdi.h"
#include "platform/ui/ImageList.h"
#include "platform/user/CommonControls.h"
#include "platform/user/ImageList.h"
#include "platform/user/Resources.h"
#include "platform/user/Screen.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace travona::testing {
namespace {

// Checks image lists directly, then through the list view and tree view that draw them. Strip
// paints images whose middle is a known colour and whose 2-pixel frame is the mask colour, so a
// pixel from each shows whether an image was drawn and masked. The first fixture draws into a
// memory bitmap and starts small programs that pass list handles between processes. The second
// keeps both views in a window on the test's own thread, lets pending messages run, and reads
// colours from a screenshot.
constexpr ce::COLORREF kWhite = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::COLORREF kMaskColour = ce::RGB(0xFF, 0x00, 0xFF);
constexpr ce::COLORREF kFirstColour = ce::RGB(0xC8, 0x1E, 0x32);
constexpr ce::COLORREF kSecondColour = ce::RGB(0x1E, 0xA0, 0x46);
constexpr ce::COLORREF kThirdColour = ce::RGB(0x28, 0x32, 0xB4);
constexpr int kImage = 16;

// A bitmap of `count` images side by side, each filled with its colour inside a 2-pixel frame of the
// mask colour.
ce::HBITMAP Strip(std::initializer_list<ce::COLORREF> colours) {
    const int count = static_cast<int>(colours.size());
    // The bitmap is made from the screen's DC because a new memory DC holds a 1x1 monochrome
    // bitmap, and one compatible with that would lose the colours.
    const ce::HDC screen = ce::GetDC(ce::HWND{});
    const ce::HBITMAP bitmap = ce::CreateCompatibleBitmap(screen, kImage * count, kImage);
    ce::ReleaseDC(ce::HWND{}, screen);
    const ce::HDC dc = ce::CreateCompatibleDC(ce::HDC{});
    const ce::HGDIOBJ old = ce::SelectObject(dc, bitmap);
    int n = 0;
    for (const ce::COLORREF colour : colours) {
        for (int y = 0; y < kImage; ++y)
            for (int x = 0; x < kImage; ++x) {
                // The frame covers 0, 1, 14 and 15 on both axes, so an image's centre (8, 8) has
                // its own colour and its corner (0, 0) the mask colour. The second image's centre
                // is at x = 24 of the strip.
                const bool frame = x < 2 || y < 2 || x >= kImage - 2 || y >= kImage - 2;
                ce::SetPixel(dc, n * kImage + x, y, frame ? kMaskColour : colour);
            }
        ++n;
    }
    // The bitmap must leave this DC before it is returned: it can be selected into one DC at a
    // time, and the caller hands it on to be read.
    ce::SelectObject(dc, old);
    ce::DeleteDC(dc);
    return bitmap;
}

// What image `index` leaves at its centre and its corner when drawn over white with `style`.
std::pair<ce::COLORREF, ce::COLORREF> DrawnOverWhite(ce::HIMAGELIST list, int index, ce::UINT style) {
    const ce::HDC dc = ce::CreateCompatibleDC(ce::HDC{});
    const ce::HDC screen = ce::GetDC(ce::HWND{});
    const ce::HBITMAP canvas = ce::CreateCompatibleBitmap(screen, kImage, kImage);
    ce::ReleaseDC(ce::HWND{}, screen);
    const ce::HGDIOBJ old = ce::SelectObject(dc, canvas);
    ce::PatBlt(dc, 0, 0, kImage, kImage, ce::WHITENESS);
    // CLR_NONE in both places stands for a draw that was refused. No pixel colour has that value,
    // so callers can tell it from a canvas left white.
    std::pair<ce::COLORREF, ce::COLORREF> drawn{ce::CLR_NONE, ce::CLR_NONE};
    if (ce::ImageList_Draw(list, index, dc, 0, 0, style))
        drawn = {ce::GetPixel(dc, kImage / 2, kImage / 2), ce::GetPixel(dc, 0, 0)};
    ce::SelectObject(dc, old);
    ce::DeleteObject(canvas);
    ce::DeleteDC(dc);
    return drawn;
}

class ImageListTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    void RegisterTestImages(ce::Device& device) override {
        // Makes a list of one image and ends, answering the list's handle.
        device.RegisterImage(u"listmaker", [](ce::HINSTANCE, const std::u16string&, int) {
            // The list is left alive when the program returns; its number, read from the exit
            // code, then names a list whose process has ended.
            const ce::HIMAGELIST list = ce::ImageList_Create(kImage, kImage, ce::ILC_MASK, 1, 1);
            ce::ImageList_AddMasked(list, Strip({kFirstColour}), kMaskColour);
            return static_cast<int>(list.value);
        });
        // Tries to use the list its command line names; answers ImageList_GetImageCount.
        device.RegisterImage(u"listborrower", [](ce::HINSTANCE, const std::u16string& args, int) {
            const ce::HIMAGELIST list{static_cast<std::uint32_t>(std::stoul(std::string(args.begin(), args.end())))};
            // An accepted add gives 100, which cannot be mistaken for the 0 images of a refused
            // handle. An exit code of 0 therefore proves two refusals: the add answered -1 and the
            // count was 0.
            return ce::ImageList_AddMasked(list, Strip({kFirstColour}), kMaskColour) == -1
                       ? ce::ImageList_GetImageCount(list)
                       : 100;
        });
    }
};

struct DrawCase {
    const char* name;
    ce::UINT style;
    ce::COLORREF background; // the list's
    ce::COLORREF centre;
    ce::COLORREF corner;
};

// The steps build on each other. Images 0 and 1 come from one strip and image 2 from a bitmap with
// its own mask; the icon steps bring the list to four images, the first Remove to three, and
// Remove with -1 empties it but leaves the handle valid.
TEST_F(ImageListTest, ImagesAreCutFromBitmapsAndDrawnThroughTheirMasks) {
    ce::Device::HostScope scope(device());
    const ce::HIMAGELIST list = ce::ImageList_Create(kImage, kImage, ce::ILC_COLOR24 | ce::ILC_MASK, 4, 4);
    ASSERT_TRUE(list);
    // The answer is the index of the first image added. The 32-pixel strip makes images 0 and 1,
    // which is why the next add answers 2.
    EXPECT_EQ(ce::ImageList_AddMasked(list, Strip({kFirstColour, kSecondColour}), kMaskColour), 0);
    // A 1-bit mask of its own: white is transparent. This one keeps only the top half.
    const std::array<ce::BYTE, 2 * kImage> rows = [] {
        std::array<ce::BYTE, 2 * kImage> bits{};
        // A row of 16 one-bit pixels takes 2 bytes, so row y sits at 2y and 2y + 1. Rows 8 to 15
        // set bytes 16 to 31 to 0xFF, transparent; the rows above stay 0 and are drawn. The
        // centre, at y = 8, falls in the first hidden row.
        for (int y = kImage / 2; y < kImage; ++y)
            bits[static_cast<std::size_t>(2 * y)] = bits[static_cast<std::size_t>(2 * y + 1)] = 0xFF;
        return bits;
    }();
    const ce::HBITMAP mask = ce::CreateBitmap(kImage, kImage, 1, 1, rows.data());
    EXPECT_EQ(ce::ImageList_Add(list, Strip({kThirdColour}), mask), 2);
    EXPECT_EQ(ce::ImageList_GetImageCount(list), 3);
    int cx = 0;
    int cy = 0;
    ASSERT_TRUE(ce::ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ((std::pair{cx, cy}), (std::pair{kImage, kImage}));

    // ILD_NORMAL fills the masked frame with the list's background if it has one, and otherwise
    // acts like ILD_TRANSPARENT. ILD_MASK draws the mask itself, black where the image is opaque
    // and white where it is not. The corner shows which rule was followed; the centre differs just
    // for the mask.
    const std::array cases = {
        DrawCase{"transparent", ce::ILD_TRANSPARENT, ce::CLR_NONE, kFirstColour, kWhite},
        DrawCase{"normal without a background", ce::ILD_NORMAL, ce::CLR_NONE, kFirstColour, kWhite},
        DrawCase{"normal over the list's background", ce::ILD_NORMAL, kThirdColour, kFirstColour, kThirdColour},
        DrawCase{"transparent whatever the background", ce::ILD_TRANSPARENT, kThirdColour, kFirstColour, kWhite},
        DrawCase{"mask", ce::ILD_MASK, ce::CLR_NONE, ce::RGB(0, 0, 0), kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ce::ImageList_SetBkColor(list, c.background);
        EXPECT_EQ(DrawnOverWhite(list, 0, c.style), (std::pair{c.centre, c.corner}));
    }
    ce::ImageList_SetBkColor(list, ce::CLR_NONE);
    // The mix is checked as different from the plain colour, not as an exact value; the corner
    // stays white because the mask still applies.
    const auto selected = DrawnOverWhite(list, 0, ce::ILD_SELECTED);
    EXPECT_NE(selected.first, kFirstColour) << "a selected image is mixed with the highlight";
    EXPECT_EQ(selected.second, kWhite);
    EXPECT_EQ(DrawnOverWhite(list, 1, ce::ILD_TRANSPARENT).first, kSecondColour);
    EXPECT_EQ(DrawnOverWhite(list, 2, ce::ILD_TRANSPARENT).first, kWhite) << "the lower half is masked out";

    // An icon goes in at the list's size, in place of an image or after the last.
    const ce::HICON icon = ce::ImageList_GetIcon(list, 1, 0);
    ASSERT_TRUE(icon);
    // The icon was cut from image 1, so image 0 turns from the first colour to the second, and its
    // corner stays white because the icon carries its mask along.
    EXPECT_EQ(ce::ImageList_ReplaceIcon(list, 0, icon), 0);
    EXPECT_EQ(DrawnOverWhite(list, 0, ce::ILD_TRANSPARENT), (std::pair{kSecondColour, kWhite}));
    EXPECT_EQ(ce::ImageList_AddIcon(list, icon), 3);
    EXPECT_EQ(ce::ImageList_ReplaceIcon(list, 9, icon), -1);
    ce::DestroyIcon(icon);

    EXPECT_TRUE(ce::ImageList_Remove(list, 0));
    EXPECT_EQ(ce::ImageList_GetImageCount(list), 3);
    EXPECT_EQ(DrawnOverWhite(list, 0, ce::ILD_TRANSPARENT).first, kSecondColour) << "later images move down";
    EXPECT_FALSE(ce::ImageList_Remove(list, 3));
    EXPECT_TRUE(ce::ImageList_Remove(list, -1));
    EXPECT_EQ(ce::ImageList_GetImageCount(list), 0);
    EXPECT_EQ(DrawnOverWhite(list, 0, ce::ILD_TRANSPARENT).first, ce::CLR_NONE);

    // Without ILC_MASK an image is drawn whole.
    const ce::HIMAGELIST opaque = ce::ImageList_Create(kImage, kImage, ce::ILC_COLOR24, 1, 1);
    ce::ImageList_AddMasked(opaque, Strip({kFirstColour}), kMaskColour);
    EXPECT_EQ(DrawnOverWhite(opaque, 0, ce::ILD_TRANSPARENT), (std::pair{kFirstColour, kMaskColour}));
    EXPECT_TRUE(ce::ImageList_Destroy(opaque));
    EXPECT_TRUE(ce::ImageList_Destroy(list));
}

// Two wrappers give up their list in different ways: Detach hands the handle back to the caller,
// who must destroy it, while a move hands it to another wrapper that destroys it. Handles are
// copied out so they can be probed after the inner scope ends.
TEST_F(ImageListTest, TheClassLibrarysListDestroysWhatItHoldsUnlessDetached) {
    ce::Device::HostScope scope(device());
    ce::HIMAGELIST kept;
    ce::HIMAGELIST dropped;
    {
        ce::ui::CImageList detached;
        ASSERT_TRUE(detached.Create(kImage, kImage, ce::ILC_MASK, 1, 1));
        EXPECT_EQ(detached.Add(Strip({kFirstColour}), kMaskColour), 0);
        kept = detached.Detach();
        ce::ui::CImageList owner;
        ASSERT_TRUE(owner.Create(kImage, kImage, ce::ILC_MASK, 1, 1));
        owner.Add(Strip({kSecondColour}), kMaskColour);
        ce::ui::CImageList moved = std::move(owner);
        EXPECT_FALSE(owner.GetSafeHandle());
        dropped = moved;
        // One image here makes the 0 after the scope mean that the list is gone, not that it was
        // empty.
        EXPECT_EQ(moved.GetImageCount(), 1);
    }
    EXPECT_EQ(ce::ImageList_GetImageCount(kept), 1);
    EXPECT_EQ(ce::ImageList_GetImageCount(dropped), 0) << "destroyed with the object that held it";
    EXPECT_TRUE(ce::ImageList_Destroy(kept));
}

TEST_F(ImageListTest, BadListsAreRefusedByEveryCall) {
    InstallImage(u"\\Windows\\ListMaker.exe", "listmaker");
    InstallImage(u"\\Windows\\ListBorrower.exe", "listborrower");
    auto maker = Start(u"\\Windows\\ListMaker.exe");
    const auto ended = WaitExit(*maker);
    ASSERT_TRUE(ended);
    ce::Device::HostScope scope(device());
    const ce::HIMAGELIST mine = ce::ImageList_Create(kImage, kImage, ce::ILC_MASK, 1, 1);
    ce::ImageList_AddMasked(mine, Strip({kFirstColour}), kMaskColour);
    const ce::HIMAGELIST destroyed = ce::ImageList_Create(kImage, kImage, ce::ILC_MASK, 1, 1);
    ASSERT_TRUE(ce::ImageList_Destroy(destroyed));
    const ce::HIMAGELIST bitmapHandle{Strip({kFirstColour}).value}; // a handle of another kind
    const std::array<std::pair<const char*, ce::HIMAGELIST>, 4> bad = {{
        {"null", ce::HIMAGELIST{}},
        {"destroyed", destroyed},
        {"of a process that ended", ce::HIMAGELIST{*ended}},
        {"a bitmap's number", bitmapHandle},
    }};
    // The icon comes from a good list, so when AddIcon answers -1 below, the bad list is the
    // reason.
    const ce::HICON icon = ce::ImageList_GetIcon(mine, 0, 0);
    for (const auto& [name, list] : bad) {
        SCOPED_TRACE(name);
        int cx = 0;
        int cy = 0;
        EXPECT_EQ(ce::ImageList_GetImageCount(list), 0);
        EXPECT_FALSE(ce::ImageList_GetIconSize(list, &cx, &cy));
        EXPECT_EQ(ce::ImageList_AddMasked(list, Strip({kFirstColour}), kMaskColour), -1);
        EXPECT_EQ(ce::ImageList_AddIcon(list, icon), -1);
        // On a good list -1 empties it and succeeds, so FALSE here comes from the handle and not
        // from the index.
        EXPECT_FALSE(ce::ImageList_Remove(list, -1));
        EXPECT_EQ(DrawnOverWhite(list, 0, ce::ILD_NORMAL).first, ce::CLR_NONE);
        EXPECT_FALSE(ce::ImageList_GetIcon(list, 0, 0));
        EXPECT_FALSE(ce::ImageList_Destroy(list));
    }
    ce::DestroyIcon(icon);
    EXPECT_FALSE(ce::ImageList_Create(0, kImage, ce::ILC_MASK, 1, 1));

    // Another process's list is not the borrower's to use, and it stays whole for its owner.
    const std::string number = std::to_string(mine.value);
    // The borrower gets the very number under which the list is alive here, so its failure shows
    // that a valid handle number is not enough in another process.
    auto borrower = Start(u"\\Windows\\ListBorrower.exe", std::u16string(number.begin(), number.end()));
    EXPECT_EQ(WaitExit(*borrower), 0u);
    EXPECT_EQ(ce::ImageList_GetImageCount(mine), 1);
    EXPECT_EQ(DrawnOverWhite(mine, 0, ce::ILD_TRANSPARENT).first, kFirstColour);
}

} // namespace
} // namespace travona::testing

namespace travona::testing {
namespace {

// A list view and a tree view side by side in a window of the test's own thread, each with a list
// of three coloured images.
class ViewImagesTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    void SetUp() override {
        // The base fixture goes first because the scope is opened on its device. The scope then
        // stays open for the whole test, which is why it is an optional member and TearDown resets
        // it before the base fixture goes.
        DeviceFixture::SetUp();
        scope.emplace(device());
        ce::InitCommonControls();
        ce::WNDCLASS wc;
        wc.lpszClassName = u"ViewOwner";
        wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
            if (m == ce::WM_NOTIFY) {
                // WM_NOTIFY structures begin with an NMHDR, so the code can be read through this
                // pointer whatever the notification. `action` and `itemNew` belong to the tree's
                // structure and are read after the code has matched. Closings carry another action
                // and are left out, so `expanding` counts openings.
                const auto* note = reinterpret_cast<const ce::NMTREEVIEW*>(l);
                if (note->hdr.code == ce::TVN_ITEMEXPANDING && note->action == ce::TVE_EXPAND)
                    expanding.push_back(note->itemNew.hItem);
                // 0 lets the tree go on with the opening; a nonzero answer to TVN_ITEMEXPANDING
                // would forbid it.
                return 0;
            }
            return ce::DefWindowProc(h, m, w, l);
        };
        ce::RegisterClass(&wc);
        parent = ce::CreateWindowEx(0, u"ViewOwner", u"", ce::WS_VISIBLE, 0, 0, 240, 320, ce::HWND{}, ce::HMENU{},
                                    ce::HINSTANCE{}, nullptr);
        // LVS_SHOWSELALWAYS matters because the tests do not give this list the focus, and without
        // the style an unfocused list hides its selection. LVS_SHAREIMAGELISTS is absent, so the
        // list view destroys an image list it was given.
        list = ce::CreateWindowEx(0, ce::WC_LISTVIEW, u"",
                                  ce::WS_CHILD | ce::WS_VISIBLE | ce::LVS_REPORT | ce::LVS_SINGLESEL | ce::LVS_SHOWSELALWAYS |
                                      ce::LVS_NOCOLUMNHEADER,
                                  0, 0, 240, 150, parent, ce::HMENU{1}, ce::HINSTANCE{}, nullptr);
        tree = ce::CreateWindowEx(0, ce::WC_TREEVIEW, u"",
                                  ce::WS_CHILD | ce::WS_VISIBLE | ce::TVS_HASBUTTONS | ce::TVS_SHOWSELALWAYS, 0, 160, 240,
                                  150, parent, ce::HMENU{2}, ce::HINSTANCE{}, nullptr);
        ASSERT_TRUE(list);
        ASSERT_TRUE(tree);
        images = ce::ImageList_Create(kImage, kImage, ce::ILC_COLOR24 | ce::ILC_MASK, 3, 1);
        ce::ImageList_AddMasked(images, Strip({kFirstColour, kSecondColour, kThirdColour}), kMaskColour);
    }

    void TearDown() override {
        // Windows go before their images, so neither view is left holding a dead handle. If a test
        // gave the images to the list view, they die with it and the call below merely answers
        // FALSE; a tree view does not destroy its list, so after the tree tests that call is what
        // frees it.
        ce::DestroyWindow(parent);
        ce::ImageList_Destroy(images);
        scope.reset();
        DeviceFixture::TearDown();
    }

    // Handles what the windows of this thread were sent or posted, painting included.
    void Pump() {
        ce::MSG msg;
        while (ce::PeekMessage(&msg, ce::HWND{}, 0, 0, ce::PM_REMOVE))
            ce::DispatchMessage(&msg);
    }

    // Lets waiting paints run first, then turns the client point into a screen point, because the
    // screenshot is addressed in screen coordinates.
    ce::COLORREF ScreenPixel(ce::HWND window, int x, int y) {
        Pump();
        ce::POINT at{x, y};
        ce::ClientToScreen(window, &at);
        return Shot().pixel(at.x, at.y);
    }

    int AddRow(int at, const std::u16string& text, int image) {
        std::u16string copy = text;
        ce::LVITEM item;
        item.mask = ce::LVIF_TEXT | ce::LVIF_IMAGE;
        item.iItem = at;
        item.pszText = copy.data();
        item.iImage = image;
        return static_cast<int>(ce::SendMessage(list, ce::LVM_INSERTITEM, 0, reinterpret_cast<ce::LPARAM>(&item)));
    }
    ce::RECT ItemRect(int index, int portion) {
        // LVM_GETITEMRECT reads the wanted part, such as LVIR_ICON, from `left`, then overwrites
        // the rectangle with the answer in client coordinates.
        ce::RECT rect{portion, 0, 0, 0};
        EXPECT_TRUE(ce::SendMessage(list, ce::LVM_GETITEMRECT, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&rect)));
        return rect;
    }

    // `image` is drawn normally and `selected` while the item is selected. With `children` 1 the
    // item gets an opening mark before a child is inserted, as a branch filled on demand needs.
    ce::HTREEITEM AddNode(ce::HTREEITEM under, const std::u16string& text, int image, int selected, int children = 0) {
        std::u16string copy = text;
        ce::TVINSERTSTRUCT insert;
        insert.hParent = under;
        insert.hInsertAfter = ce::TVI_LAST;
        insert.item.mask = ce::TVIF_TEXT | ce::TVIF_IMAGE | ce::TVIF_SELECTEDIMAGE | ce::TVIF_CHILDREN;
        insert.item.pszText = copy.data();
        insert.item.iImage = image;
        insert.item.iSelectedImage = selected;
        insert.item.cChildren = children;
        return ce::HTREEITEM{static_cast<std::uint32_t>(ce::SendMessage(tree, ce::TVM_INSERTITEM, 0, reinterpret_cast<ce::LPARAM>(&insert)))};
    }
    // The middle of the image before the item's text.
    ce::POINT ImageCentre(ce::HTREEITEM item) {
        // TVM_GETITEMRECT takes the item handle in the rectangle's first four bytes. TRUE asks for
        // the text alone, FALSE for the whole row.
        ce::RECT text{static_cast<ce::LONG>(item.value), 0, 0, 0};
        EXPECT_TRUE(ce::SendMessage(tree, ce::TVM_GETITEMRECT, ce::TRUE, reinterpret_cast<ce::LPARAM>(&text)));
        // The image ends 2 pixels before the text. Text starting at x = 40, for instance, puts the
        // image at 22 to 37 and its centre at 40 - 2 - 8 = 30.
        return ce::POINT{text.left - 2 - kImage / 2, (text.top + text.bottom) / 2};
    }
    ce::LPARAM Param(ce::HTREEITEM item) { return static_cast<ce::LPARAM>(item.value); }

    std::optional<ce::Device::HostScope> scope;
    ce::HWND parent;
    ce::HWND list;
    ce::HWND tree;
    ce::HIMAGELIST images;
    std::vector<ce::HTREEITEM> expanding;
};

TEST_F(ViewImagesTest, ListRowsShowTheirSmallImageWhereTheIconGoes) {
    std::u16string heading = u"Column";
    ce::LVCOLUMN column;
    column.mask = ce::LVCF_TEXT | ce::LVCF_WIDTH;
    column.pszText = heading.data();
    column.cx = 40;
    ce::SendMessage(list, ce::LVM_INSERTCOLUMN, 0, reinterpret_cast<ce::LPARAM>(&column));
    // LVM_SETIMAGELIST answers the list held before, null the first time. The small and state
    // slots are separate, so the state slot still answers 0 after the small one is set.
    EXPECT_FALSE(ce::SendMessage(list, ce::LVM_SETIMAGELIST, ce::LVSIL_SMALL, static_cast<ce::LPARAM>(images.value)));
    EXPECT_EQ(ce::SendMessage(list, ce::LVM_GETIMAGELIST, ce::LVSIL_SMALL, 0), static_cast<ce::LRESULT>(images.value));
    EXPECT_EQ(ce::SendMessage(list, ce::LVM_SETIMAGELIST, ce::LVSIL_STATE, static_cast<ce::LPARAM>(images.value)), 0);
    EXPECT_EQ(ce::SendMessage(list, ce::LVM_GETIMAGELIST, ce::LVSIL_STATE, 0), static_cast<ce::LRESULT>(images.value));
    ce::SendMessage(list, ce::LVM_SETIMAGELIST, ce::LVSIL_STATE, 0);
    // No row uses its own number as its image, so a view that drew by row index would fail: row 0
    // must show image 2, the third colour.
    const std::array<std::pair<const char16_t*, int>, 3> rows = {{{u"Alpha", 2}, {u"Beta", 0}, {u"Gamma", 1}}};
    for (int i = 0; i < 3; ++i)
        AddRow(i, rows[static_cast<std::size_t>(i)].first, rows[static_cast<std::size_t>(i)].second);
    const std::array colours = {kFirstColour, kSecondColour, kThirdColour};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ce::RECT icon = ItemRect(i, ce::LVIR_ICON);
        const ce::RECT label = ItemRect(i, ce::LVIR_LABEL);
        const ce::RECT bounds = ItemRect(i, ce::LVIR_BOUNDS);
        EXPECT_EQ(icon.right - icon.left, kImage);
        EXPECT_EQ(icon.left, bounds.left);
        // The icon takes 16 of the column's 40 pixels and the label starts right after it, which
        // leaves the text 24.
        EXPECT_EQ(label.left, icon.right);
        EXPECT_EQ(label.right, bounds.left + 40);
        EXPECT_GE(bounds.bottom - bounds.top, kImage);
        const int image = rows[static_cast<std::size_t>(i)].second;
        EXPECT_EQ(ScreenPixel(list, icon.left + kImage / 2, (icon.top + icon.bottom) / 2),
                  colours[static_cast<std::size_t>(image)]);
        EXPECT_EQ(ScreenPixel(list, icon.left, icon.top + 1), kWhite) << "the image's frame is masked out";
    }
}

// The columns span x 0 to 59 and 60 to 119. The probes at 58 and 118 sit near the right end of
// each, past the short text, so they read the highlight and not letters.
TEST_F(ViewImagesTest, AFullRowSelectionRunsAcrossEveryColumn) {
    for (const int width : {60, 60}) {
        std::u16string heading = u"Column";
        ce::LVCOLUMN column;
        column.mask = ce::LVCF_TEXT | ce::LVCF_WIDTH;
        column.pszText = heading.data();
        column.cx = width;
        // Index 9 lies past the last column, so each new one is appended: the first becomes 0, the
        // second 1.
        ce::SendMessage(list, ce::LVM_INSERTCOLUMN, 9, reinterpret_cast<ce::LPARAM>(&column));
    }
    AddRow(0, u"Row", 0);
    ce::LVITEM select;
    select.state = select.stateMask = ce::LVIS_SELECTED | ce::LVIS_FOCUSED;
    ce::SendMessage(list, ce::LVM_SETITEMSTATE, 0, reinterpret_cast<ce::LPARAM>(&select));
    EXPECT_EQ(ce::SendMessage(list, ce::LVM_GETNEXTITEM, static_cast<ce::WPARAM>(-1), ce::LVNI_SELECTED | ce::LVNI_FOCUSED), 0);
    const ce::RECT bounds = ItemRect(0, ce::LVIR_BOUNDS);
    const int y = (bounds.top + bounds.bottom) / 2;
    struct Case {
        const char* name;
        ce::DWORD exStyle;
        bool secondColumnLit;
    };
    for (const auto& c : {Case{"first column only", 0, false}, Case{"full row", ce::LVS_EX_FULLROWSELECT, true}}) {
        SCOPED_TRACE(c.name);
        // wParam is the mask of styles to change, so an exStyle of 0 switches full-row selection
        // off and leaves other extended styles alone.
        ce::SendMessage(list, ce::LVM_SETEXTENDEDLISTVIEWSTYLE, ce::LVS_EX_FULLROWSELECT, static_cast<ce::LPARAM>(c.exStyle));
        EXPECT_NE(ScreenPixel(list, 58, y), kWhite) << "the first column is always lit";
        EXPECT_EQ(ScreenPixel(list, 118, y) != kWhite, c.secondColumnLit);
    }
}

// Each pass gives a new list view an image list and destroys the view. Unshared, the images must
// go with it: count 0 and a refused destroy. Shared, the image is still there and the test frees
// the list itself.
TEST_F(ViewImagesTest, AListDestroysTheImageListsItDoesNotShare) {
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "its own");
        const ce::HWND view = ce::CreateWindowEx(0, ce::WC_LISTVIEW, u"",
                                                 ce::WS_CHILD | ce::LVS_REPORT | (shared ? ce::LVS_SHAREIMAGELISTS : 0), 0,
                                                 0, 100, 100, parent, ce::HMENU{5}, ce::HINSTANCE{}, nullptr);
        const ce::HIMAGELIST own = ce::ImageList_Create(kImage, kImage, ce::ILC_MASK, 1, 1);
        ce::ImageList_AddMasked(own, Strip({kFirstColour}), kMaskColour);
        ce::SendMessage(view, ce::LVM_SETIMAGELIST, ce::LVSIL_SMALL, static_cast<ce::LPARAM>(own.value));
        ce::DestroyWindow(view);
        EXPECT_EQ(ce::ImageList_GetImageCount(own), shared ? 1 : 0);
        EXPECT_EQ(ce::ImageList_Destroy(own), shared ? ce::TRUE : ce::FALSE) << "a second destroy is refused cleanly";
    }
}

TEST_F(ViewImagesTest, AutosizeFitsTheWidestTextAndTheHeaderFitFillsTheControl) {
    std::u16string heading = u"Column";
    ce::LVCOLUMN column;
    column.mask = ce::LVCF_TEXT | ce::LVCF_WIDTH;
    column.pszText = heading.data();
    column.cx = 10;
    ce::SendMessage(list, ce::LVM_INSERTCOLUMN, 0, reinterpret_cast<ce::LPARAM>(&column));
    ce::SendMessage(list, ce::LVM_SETIMAGELIST, ce::LVSIL_SMALL, static_cast<ce::LPARAM>(images.value));
    ce::LOGFONT lf{};
    lf.lfHeight = 14;
    const std::u16string face = u"Tahoma";
    // std::copy writes no terminating null; the zeroed `lf` supplies it.
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    const ce::HFONT font = ce::CreateFontIndirect(&lf);
    ce::SendMessage(list, ce::WM_SETFONT, font.value, 0);
    // Measures `text` in the font the control uses. The old font goes back before the DC is
    // deleted, so `font` can be deleted at the end of the test.
    auto extent = [&](const std::u16string& text) {
        const ce::HDC dc = ce::CreateCompatibleDC(ce::HDC{});
        const ce::HGDIOBJ old = ce::SelectObject(dc, font);
        ce::SIZE size{};
        ce::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        ce::SelectObject(dc, old);
        ce::DeleteDC(dc);
        return static_cast<int>(size.cx);
    };
    const std::u16string shortText = u"Tea";
    const std::u16string longText = u"A much longer row of text";
    AddRow(0, shortText, 0);
    ce::SendMessage(list, ce::LVM_SETCOLUMNWIDTH, 0, ce::LVSCW_AUTOSIZE);
    const int fitsShort = static_cast<int>(ce::SendMessage(list, ce::LVM_GETCOLUMNWIDTH, 0, 0));
    AddRow(1, longText, 1);
    ce::SendMessage(list, ce::LVM_SETCOLUMNWIDTH, 0, ce::LVSCW_AUTOSIZE);
    const int fitsLong = static_cast<int>(ce::SendMessage(list, ce::LVM_GETCOLUMNWIDTH, 0, 0));
    struct Fit {
        const char* name;
        int width;
        const std::u16string& text;
    };
    for (const auto& fit : {Fit{"short", fitsShort, shortText}, Fit{"long", fitsLong, longText}}) {
        SCOPED_TRACE(fit.name);
        // The text and the image fit, with no more than a small margin to spare.
        EXPECT_GE(fit.width, kImage + extent(fit.text));
        // For a text 20 pixels wide the column may be 36 to 48: 16 for the image, 20 for the text
        // and at most 12 to spare.
        EXPECT_LE(fit.width, kImage + extent(fit.text) + 12);
    }
    const ce::RECT label = ItemRect(1, ce::LVIR_LABEL);
    EXPECT_GE(label.right - label.left, extent(longText));

    // For the last column this value means the rest of the control's width, and column 0 is the
    // last because there is just one. For the same reason sizing column 1 fails.
    ce::SendMessage(list, ce::LVM_SETCOLUMNWIDTH, 0, ce::LVSCW_AUTOSIZE_USEHEADER);
    ce::RECT client;
    ce::GetClientRect(list, &client);
    EXPECT_EQ(ce::SendMessage(list, ce::LVM_GETCOLUMNWIDTH, 0, 0), client.right) << "the last column takes the rest";
    EXPECT_FALSE(ce::SendMessage(list, ce::LVM_SETCOLUMNWIDTH, 1, ce::LVSCW_AUTOSIZE)) << "no such column";
    ce::DestroyWindow(list); // before the font it was given
    ce::DeleteObject(font);
}

// Both items have image 1 as their selected image, but the caret rests on the second, so that one
// must show the second colour in place of its normal third; the first keeps image 0.
TEST_F(ViewImagesTest, TreeItemsShowTheirImageAndTheCaretItsSelectedImage) {
    EXPECT_FALSE(ce::SendMessage(tree, ce::TVM_SETIMAGELIST, ce::TVSIL_NORMAL, static_cast<ce::LPARAM>(images.value)));
    EXPECT_EQ(ce::SendMessage(tree, ce::TVM_GETIMAGELIST, ce::TVSIL_NORMAL, 0), static_cast<ce::LRESULT>(images.value));
    const ce::HTREEITEM first = AddNode(ce::TVI_ROOT, u"First", 0, 1);
    const ce::HTREEITEM second = AddNode(ce::TVI_ROOT, u"Second", 2, 1);
    ce::SendMessage(tree, ce::TVM_SELECTITEM, ce::TVGN_CARET, Param(second));
    const std::array<std::pair<ce::HTREEITEM, ce::COLORREF>, 2> cases = {{{first, kFirstColour}, {second, kSecondColour}}};
    for (const auto& [item, colour] : cases) {
        const ce::POINT at = ImageCentre(item);
        EXPECT_EQ(ScreenPixel(tree, at.x, at.y), colour);
    }
    ce::TVHITTESTINFO hit;
    hit.pt = ImageCentre(first);
    EXPECT_EQ(ce::SendMessage(tree, ce::TVM_HITTEST, 0, reinterpret_cast<ce::LPARAM>(&hit)), Param(first));
    EXPECT_EQ(hit.flags, ce::TVHT_ONITEMICON);
}

// Takes one branch through openings and closings by stylus and by message. The parent's window
// procedure records openings in `expanding`, so its size is the running count, and a closing or an
// expand of an open branch must leave it as it was.
TEST_F(ViewImagesTest, ABranchIsAnnouncedOnceEachTimeItOpens) {
    const ce::HTREEITEM folder = AddNode(ce::TVI_ROOT, u"Folder", 0, 0, 1);
    const ce::HTREEITEM empty = AddNode(ce::TVI_ROOT, u"Empty", 0, 0, 1);
    ce::RECT row{static_cast<ce::LONG>(folder.value), 0, 0, 0};
    ce::SendMessage(tree, ce::TVM_GETITEMRECT, ce::FALSE, reinterpret_cast<ce::LPARAM>(&row));
    ce::POINT mark{4, (row.top + row.bottom) / 2};
    ce::ClientToScreen(tree, &mark);
    // The stylus works in screen coordinates, hence the converted `mark`. Pump delivers the
    // injected input, so the effect is in place when the tap returns.
    auto tapMark = [&] {
        ce::InjectStylus(device(), ce::StylusAction::Down, mark);
        ce::InjectStylus(device(), ce::StylusAction::Up, mark);
        Pump();
    };
    auto expand = [&](ce::UINT action) { ce::SendMessage(tree, ce::TVM_EXPAND, action, Param(folder)); };
    // The parent fills the branch the first time it hears of it, as a lazy folder tree does.
    AddNode(folder, u"Child", 0, 0);
    struct Step {
        const char* name;
        std::function<void()> act;
        std::size_t announced;
    };
    // Each step starts from the state the last one left, so the order matters: open, still open,
    // closed, open, closed, open, with totals of 1, 1, 1, 2, 2 and 3.
    const std::array<Step, 6> steps = {{
        {"tap on the mark opens", tapMark, 1},
        {"expanding an open branch", [&] { expand(ce::TVE_EXPAND); }, 1},
        {"tap on the mark closes", tapMark, 1},
        {"message opens again", [&] { expand(ce::TVE_EXPAND); }, 2},
        {"toggle closes", [&] { expand(ce::TVE_TOGGLE); }, 2},
        {"toggle opens", [&] { expand(ce::TVE_TOGGLE); }, 3},
    }};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(expanding.size(), step.announced);
        for (const ce::HTREEITEM item : expanding)
            EXPECT_EQ(item, folder);
    }
    // A branch that opens with nothing in it loses its opening mark.
    EXPECT_FALSE(ce::SendMessage(tree, ce::TVM_EXPAND, ce::TVE_EXPAND, Param(empty)));
    // The opening is announced even though it fails: the parent has to hear of it first to have
    // the chance to add children.
    EXPECT_EQ(expanding.back(), empty);
    ce::TVITEM get;
    get.mask = ce::TVIF_CHILDREN | ce::TVIF_STATE;
    get.stateMask = ce::TVIS_EXPANDED;
    get.hItem = empty;
    ASSERT_TRUE(ce::SendMessage(tree, ce::TVM_GETITEM, 0, reinterpret_cast<ce::LPARAM>(&get)));
    EXPECT_EQ(get.cChildren, 0);
    EXPECT_EQ(get.state, 0u);
}

// Counts WM_PAINT by putting a procedure in front of the tree's own. Changes made while drawing is
// off must stay off the screen, then appear in one paint when it comes back on.
TEST_F(ViewImagesTest, ATreeWithDrawingOffPaintsNothingUntilItIsOnAgain) {
    int paints = 0;
    const ce::WNDPROC own = ce::GetWindowProc(tree);
    ce::SetWindowLong(tree, ce::GWL_WNDPROC, [&](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
        if (m == ce::WM_PAINT)
            ++paints;
        return ce::CallWindowProc(own, h, m, w, l);
    });
    ce::SendMessage(tree, ce::TVM_SETIMAGELIST, ce::TVSIL_NORMAL, static_cast<ce::LPARAM>(images.value));
    Pump();
    paints = 0;
    ce::SendMessage(tree, ce::WM_SETREDRAW, ce::FALSE, 0);
    const ce::HTREEITEM top = AddNode(ce::TVI_ROOT, u"Top", 2, 2);
    for (const char16_t* name : {u"b", u"a", u"c"})
        AddNode(top, name, 1, 1);
    ce::SendMessage(tree, ce::TVM_EXPAND, ce::TVE_EXPAND, Param(top));
    ce::InvalidateRect(tree, nullptr, ce::FALSE); // a paint asked for from outside is held back too
    // The item's place can be asked for with drawing off, since layout goes on while painting
    // waits. A tree that painted would show image 2 here.
    const ce::POINT at = ImageCentre(top);
    EXPECT_EQ(ScreenPixel(tree, at.x, at.y), kWhite);
    EXPECT_LE(paints, 1) << "at most the outside request comes in, and draws nothing";
    paints = 0;
    ce::SendMessage(tree, ce::WM_SETREDRAW, ce::TRUE, 0);
    EXPECT_EQ(ScreenPixel(tree, at.x, at.y), kThirdColour);
    EXPECT_EQ(paints, 1) << "one repaint shows every change";
    // The replacement procedure holds references to `paints` and `own`, locals of this test. It
    // must be gone before the function returns, because TearDown destroys the tree later and that
    // still sends it messages.
    ce::SetWindowLong(tree, ce::GWL_WNDPROC, own);
}

} // namespace
} // namespace travona::testing
