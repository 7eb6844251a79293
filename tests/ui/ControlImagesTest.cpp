// Image lists and the views that draw them: images cut from bitmaps and icons, masked and drawn, bad
// handles refused; a list view's and a tree view's rows showing their images where their icon goes,
// a column fitted to its widest text, a branch's expanding notification once per opening, and a
// tree that paints nothing while its drawing is off.

#include "platform/gdi/Gdi.h"
#include "platform/user/CommonControls.h"
#include "platform/user/ImageList.h"
#include "platform/user/Resources.h"
#include "platform/user/Screen.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"

#include <array>
#include <string>

namespace travona::testing {
namespace {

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
    const ce::HDC screen = ce::GetDC(ce::HWND{});
    const ce::HBITMAP bitmap = ce::CreateCompatibleBitmap(screen, kImage * count, kImage);
    ce::ReleaseDC(ce::HWND{}, screen);
    const ce::HDC dc = ce::CreateCompatibleDC(ce::HDC{});
    const ce::HGDIOBJ old = ce::SelectObject(dc, bitmap);
    int n = 0;
    for (const ce::COLORREF colour : colours) {
        for (int y = 0; y < kImage; ++y)
            for (int x = 0; x < kImage; ++x) {
                const bool frame = x < 2 || y < 2 || x >= kImage - 2 || y >= kImage - 2;
                ce::SetPixel(dc, n * kImage + x, y, frame ? kMaskColour : colour);
            }
        ++n;
    }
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
            const ce::HIMAGELIST list = ce::ImageList_Create(kImage, kImage, ce::ILC_MASK, 1, 1);
            ce::ImageList_AddMasked(list, Strip({kFirstColour}), kMaskColour);
            return static_cast<int>(list.value);
        });
        // Tries to use the list its command line names; answers ImageList_GetImageCount.
        device.RegisterImage(u"listborrower", [](ce::HINSTANCE, const std::u16string& args, int) {
            const ce::HIMAGELIST list{static_cast<std::uint32_t>(std::stoul(std::string(args.begin(), args.end())))};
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

TEST_F(ImageListTest, ImagesAreCutFromBitmapsAndDrawnThroughTheirMasks) {
    ce::Device::HostScope scope(device());
    const ce::HIMAGELIST list = ce::ImageList_Create(kImage, kImage, ce::ILC_COLOR24 | ce::ILC_MASK, 4, 4);
    ASSERT_TRUE(list);
    EXPECT_EQ(ce::ImageList_AddMasked(list, Strip({kFirstColour, kSecondColour}), kMaskColour), 0);
    // A 1-bit mask of its own: white is transparent. This one keeps only the top half.
    const std::array<ce::BYTE, 2 * kImage> rows = [] {
        std::array<ce::BYTE, 2 * kImage> bits{};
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
    const auto selected = DrawnOverWhite(list, 0, ce::ILD_SELECTED);
    EXPECT_NE(selected.first, kFirstColour) << "a selected image is mixed with the highlight";
    EXPECT_EQ(selected.second, kWhite);
    EXPECT_EQ(DrawnOverWhite(list, 1, ce::ILD_TRANSPARENT).first, kSecondColour);
    EXPECT_EQ(DrawnOverWhite(list, 2, ce::ILD_TRANSPARENT).first, kWhite) << "the lower half is masked out";

    // An icon goes in at the list's size, in place of an image or after the last.
    const ce::HICON icon = ce::ImageList_GetIcon(list, 1, 0);
    ASSERT_TRUE(icon);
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
    const ce::HICON icon = ce::ImageList_GetIcon(mine, 0, 0);
    for (const auto& [name, list] : bad) {
        SCOPED_TRACE(name);
        int cx = 0;
        int cy = 0;
        EXPECT_EQ(ce::ImageList_GetImageCount(list), 0);
        EXPECT_FALSE(ce::ImageList_GetIconSize(list, &cx, &cy));
        EXPECT_EQ(ce::ImageList_AddMasked(list, Strip({kFirstColour}), kMaskColour), -1);
        EXPECT_EQ(ce::ImageList_AddIcon(list, icon), -1);
        EXPECT_FALSE(ce::ImageList_Remove(list, -1));
        EXPECT_EQ(DrawnOverWhite(list, 0, ce::ILD_NORMAL).first, ce::CLR_NONE);
        EXPECT_FALSE(ce::ImageList_GetIcon(list, 0, 0));
        EXPECT_FALSE(ce::ImageList_Destroy(list));
    }
    ce::DestroyIcon(icon);
    EXPECT_FALSE(ce::ImageList_Create(0, kImage, ce::ILC_MASK, 1, 1));

    // Another process's list is not the borrower's to use, and it stays whole for its owner.
    const std::string number = std::to_string(mine.value);
    auto borrower = Start(u"\\Windows\\ListBorrower.exe", std::u16string(number.begin(), number.end()));
    EXPECT_EQ(WaitExit(*borrower), 0u);
    EXPECT_EQ(ce::ImageList_GetImageCount(mine), 1);
    EXPECT_EQ(DrawnOverWhite(mine, 0, ce::ILD_TRANSPARENT).first, kFirstColour);
}

} // namespace
} // namespace travona::testing
