// What the shell tells about paths (type names, display names, large and small icons, a program's own
// icon through its shortcut) and the special folders.

#include "platform/gdi/Gdi.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileApi.h"
#include "platform/shell/ShellFileInfo.h"
#include "platform/shell/ShellFolders.h"
#include "platform/shell/Shortcut.h"
#include "platform/user/ImageList.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <array>

namespace travona::testing {
namespace {

// Asks the shell about paths and folders and checks the names, icons, image list indices and
// folder paths it gives back. Icons are judged by what they draw: Drawn and CentreOf paint them on
// a white bitmap in memory and read pixels back. A registered image with an icon of a known colour
// tells a program's own icon from a general one. Files, folders and images that a test adds are
// put in place before it opens its HostScope. The last fixture asks for the icon sizes again on a
// 480 by 640 screen.
constexpr ce::COLORREF kOwnIconFace = ce::RGB(0x12, 0x34, 0x56);
// The ids stand out of order: taking the first entry of the table would give the red icon 140,
// taking the lowest id gives 128.
constexpr std::array kOwnIcons = {
    ce::IconTemplate{140, ce::RGB(0xFF, 0, 0), 0, u""},
    ce::IconTemplate{128, kOwnIconFace, 0, u""},
};

class ShellFileInfoTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        // The program does nothing and ends with 0; the tests use the image for its icons.
        device.RegisterImage(u"iconic", [](ce::HINSTANCE, const std::u16string&, int) { return 0; });
        ce::RegisterImageResources(device, u"iconic", ce::ResourceTable{{}, {}, kOwnIcons});
    }

    // The icon's size and the colour it draws at its centre over white.
    std::pair<ce::SIZE, ce::COLORREF> Drawn(ce::HICON icon) {
        // An icon that cannot be read gives a size and a colour of zero, which match none of the
        // expected values.
        ce::ICONINFO info;
        if (!ce::GetIconInfo(icon, &info))
            return {};
        ce::BITMAP bitmap{};
        ce::GetObject(info.hbmColor, sizeof bitmap, &bitmap);
        // The bitmaps from GetIconInfo belong to the caller. Their size has been copied by now,
        // and the drawing below works from the icon, so they can go at once.
        ce::DeleteObject(info.hbmColor);
        ce::DeleteObject(info.hbmMask);
        const ce::HDC dc = ce::CreateCompatibleDC(ce::HDC{});
        // Made to match the screen and not the new memory context, which starts with a monochrome
        // bitmap and would give a canvas without colours.
        const ce::HBITMAP canvas = ce::CreateCompatibleBitmap(ce::GetDC(ce::HWND{}), 64, 64);
        const ce::HGDIOBJ old = ce::SelectObject(dc, canvas);
        ce::PatBlt(dc, 0, 0, 64, 64, ce::WHITENESS);
        // A width and height of 0 without DI_DEFAULTSIZE draw the icon at its own size, so its
        // centre lies at half the bitmap's width and height: at 16, 16 for a 32 by 32 icon.
        ce::DrawIconEx(dc, 0, 0, icon, 0, 0, 0, ce::HBRUSH{}, ce::DI_NORMAL);
        const ce::COLORREF centre = ce::GetPixel(dc, bitmap.bmWidth / 2, bitmap.bmHeight / 2);
        const ce::COLORREF corner = ce::GetPixel(dc, 0, 0);
        // The old bitmap goes back first, since a bitmap should not be deleted while it is
        // selected into a context.
        ce::SelectObject(dc, old);
        ce::DeleteObject(canvas);
        ce::DeleteDC(dc);
        EXPECT_EQ(corner, ce::RGB(0xFF, 0xFF, 0xFF)) << "an icon's corners let the background show";
        return {ce::SIZE{bitmap.bmWidth, bitmap.bmHeight}, centre};
    }
};

struct TypeCase {
    const char16_t* path;
    const char16_t* type;
    const char16_t* display;
};

TEST_F(ShellFileInfoTest, TypeAndDisplayNames) {
    WriteFile(u"\\My Documents\\readme.txt", "hello");
    // The display name is the last part of the path. Of these files only the shortcut loses its
    // extension, Notes.lnk becoming "Notes", while a type without a name of its own is called
    // after its extension, as in "TXT File".
    const std::array cases = {
        TypeCase{u"\\Windows", u"Folder", u"Windows"},
        TypeCase{u"\\Windows\\Start Menu\\Programs\\Accessories", u"Folder", u"Accessories"},
        TypeCase{u"\\Windows\\iexplore.exe", u"Application", u"iexplore.exe"},
        TypeCase{u"\\Windows\\Start Menu\\Programs\\Accessories\\Notes.lnk", u"Shortcut", u"Notes"},
        TypeCase{u"\\Windows\\sounds.cpl", u"Control Panel Item", u"sounds.cpl"},
        TypeCase{u"\\My Documents\\readme.txt", u"TXT File", u"readme.txt"},
    };
    ce::Device::HostScope scope(device());
    for (const auto& c : cases) {
        SCOPED_TRACE(ce::WideToUtf8(c.path));
        ce::SHFILEINFO info;
        ASSERT_EQ(ce::SHGetFileInfo(c.path, 0, &info, sizeof info, ce::SHGFI_TYPENAME | ce::SHGFI_DISPLAYNAME), 1u);
        EXPECT_EQ(std::u16string(info.szTypeName), c.type);
        EXPECT_EQ(std::u16string(info.szDisplayName), c.display);
        EXPECT_FALSE(info.hIcon) << "no icon unless asked";
    }
}

TEST_F(ShellFileInfoTest, MissingPathsAnswerNothingUnlessTheirAttributesAreGiven) {
    ce::Device::HostScope scope(device());
    ce::SHFILEINFO info;
    EXPECT_EQ(ce::SHGetFileInfo(u"\\Nowhere", 0, &info, sizeof info, ce::SHGFI_TYPENAME | ce::SHGFI_ICON), 0u);
    // With SHGFI_USEFILEATTRIBUTES the given attributes stand in for the file's own, so the same
    // missing path is now described as a folder.
    ASSERT_EQ(ce::SHGetFileInfo(u"\\Nowhere", ce::FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                                ce::SHGFI_TYPENAME | ce::SHGFI_USEFILEATTRIBUTES),
              1u);
    EXPECT_EQ(std::u16string(info.szTypeName), u"Folder");
    // The path exists, but the structure's size is one byte short, and that alone makes the call
    // fail.
    EXPECT_EQ(ce::SHGetFileInfo(u"\\Windows", 0, &info, sizeof info - 1, ce::SHGFI_TYPENAME), 0u);
}

TEST_F(ShellFileInfoTest, LargeAndSmallIconsOfEveryKindOfPath) {
    ce::Device::HostScope scope(device());
    // A folder, a program, a shortcut and a library: each has to give an icon in both sizes.
    for (const char16_t* path : {u"\\Windows", u"\\Windows\\iexplore.exe", u"\\Windows\\Start Menu\\Programs\\Phone.lnk",
                                 u"\\Windows\\outres.dll"}) {
        SCOPED_TRACE(ce::WideToUtf8(path));
        for (const auto& [flag, size] : {std::pair{ce::SHGFI_LARGEICON, 32}, std::pair{ce::SHGFI_SMALLICON, 16}}) {
            ce::SHFILEINFO info;
            // Every pass asks for a new icon, which the test destroys once it has been drawn.
            ASSERT_EQ(ce::SHGetFileInfo(path, 0, &info, sizeof info, ce::SHGFI_ICON | flag), 1u);
            ASSERT_TRUE(info.hIcon);
            EXPECT_EQ(Drawn(info.hIcon).first, (ce::SIZE{size, size}));
            ce::DestroyIcon(info.hIcon);
        }
    }
}

TEST_F(ShellFileInfoTest, AProgramAndItsShortcutShowTheProgramsFirstIcon) {
    InstallImage(u"\\Windows\\iconic.exe", "iconic");
    // The shortcut names the program and no icon, so the colour expected for it below has to come
    // from its target.
    WriteFile(u"\\Windows\\Start Menu\\Programs\\Iconic.lnk", ce::ShortcutText(u"\\Windows\\iconic.exe", u""));
    ce::Device::HostScope scope(device());
    for (const char16_t* path : {u"\\Windows\\iconic.exe", u"\\Windows\\Start Menu\\Programs\\Iconic.lnk"}) {
        SCOPED_TRACE(ce::WideToUtf8(path));
        ce::SHFILEINFO info;
        ASSERT_EQ(ce::SHGetFileInfo(path, 0, &info, sizeof info, ce::SHGFI_ICON | ce::SHGFI_LARGEICON), 1u);
        EXPECT_EQ(Drawn(info.hIcon).second, kOwnIconFace) << "icon 128 is the lowest id";
        ce::DestroyIcon(info.hIcon);
    }
}

// The colour image `index` of a list draws at its centre over white.
ce::COLORREF CentreOf(ce::HIMAGELIST list, int index) {
    // CLR_NONE marks a list that cannot be measured or an image that cannot be drawn; white would
    // not do, as it is what an image that paints nothing leaves behind.
    int cx = 0;
    int cy = 0;
    if (!ce::ImageList_GetIconSize(list, &cx, &cy))
        return ce::CLR_NONE;
    const ce::HDC dc = ce::CreateCompatibleDC(ce::HDC{});
    const ce::HBITMAP canvas = ce::CreateCompatibleBitmap(ce::GetDC(ce::HWND{}), cx, cy);
    const ce::HGDIOBJ old = ce::SelectObject(dc, canvas);
    ce::PatBlt(dc, 0, 0, cx, cy, ce::WHITENESS);
    // The result is kept until the bitmap and the context are released. ILD_TRANSPARENT leaves the
    // white canvas showing wherever the image's mask is clear.
    const bool drawn = ce::ImageList_Draw(list, index, dc, 0, 0, ce::ILD_TRANSPARENT);
    const ce::COLORREF centre = ce::GetPixel(dc, cx / 2, cy / 2);
    ce::SelectObject(dc, old);
    ce::DeleteObject(canvas);
    ce::DeleteDC(dc);
    return drawn ? centre : ce::CLR_NONE;
}

struct SystemIndexCase {
    const char16_t* path;
    const char16_t* type;
    const char16_t* sameAs; // a path that shares the index, or null for one of its own
};

TEST_F(ShellFileInfoTest, TheSystemListGivesOneIndexPerKindOfIcon) {
    WriteFile(u"\\My Documents\\readme.txt", "hello");
    WriteFile(u"\\My Documents\\notes.txt", "hello");
    WriteFile(u"\\My Documents\\photo.bmp", "BM");
    InstallImage(u"\\Windows\\iconic.exe", "iconic");
    WriteFile(u"\\Windows\\Start Menu\\Programs\\Iconic.lnk", ce::ShortcutText(u"\\Windows\\iconic.exe", u""));
    // Made on the host directly, as a plain folder at the root; its name and place are all that
    // can mark it as a card.
    std::filesystem::create_directories(HostPath(u"\\Storage Card"));
    // Three rows have no partner: the card, the folder of the same name under \Windows, and the
    // bitmap file. The second is a plain folder, so its index must differ from the card's although
    // their names are the same.
    const std::array cases = {
        SystemIndexCase{u"\\Windows", u"Folder", u"\\My Documents"},
        SystemIndexCase{u"\\", u"Folder", u"\\Windows"},
        SystemIndexCase{u"\\Storage Card", u"Removable Storage", nullptr},
        SystemIndexCase{u"\\Windows\\Storage Card", u"Folder", nullptr}, // only the root's is a card
        SystemIndexCase{u"\\My Documents\\readme.txt", u"TXT File", u"\\My Documents\\notes.txt"},
        SystemIndexCase{u"\\My Documents\\photo.bmp", u"BMP File", nullptr},
        SystemIndexCase{u"\\Windows\\iconic.exe", u"Application", u"\\Windows\\Start Menu\\Programs\\Iconic.lnk"},
    };
    std::filesystem::create_directories(HostPath(u"\\Windows\\Storage Card"));
    ce::Device::HostScope scope(device());
    // With SHGFI_SYSICONINDEX the call's answer is the image list itself and the index comes back
    // in iIcon, so one call can yield both.
    auto indexOf = [](const char16_t* path, ce::UINT size, ce::HIMAGELIST* list = nullptr, ce::SHFILEINFO* out = nullptr) {
        ce::SHFILEINFO info;
        const auto answer = ce::SHGetFileInfo(path, 0, &info, sizeof info, ce::SHGFI_SYSICONINDEX | ce::SHGFI_TYPENAME | size);
        if (list)
            *list = ce::HIMAGELIST{static_cast<std::uint32_t>(answer)};
        if (out)
            *out = info;
        // A failed call gives -2, which the check for at least 0 catches before the index is used.
        return answer ? info.iIcon : -2;
    };
    ce::HIMAGELIST small;
    ce::HIMAGELIST large;
    // These two calls are made for the lists; their indices are dropped.
    indexOf(u"\\Windows", ce::SHGFI_SMALLICON, &small);
    indexOf(u"\\Windows", ce::SHGFI_LARGEICON, &large);
    ASSERT_TRUE(small);
    ASSERT_TRUE(large);
    EXPECT_NE(small, large);
    std::vector<int> own;
    for (const auto& c : cases) {
        SCOPED_TRACE(ce::WideToUtf8(c.path));
        ce::HIMAGELIST list;
        ce::SHFILEINFO info;
        const int index = indexOf(c.path, ce::SHGFI_SMALLICON, &list, &info);
        ASSERT_GE(index, 0);
        EXPECT_EQ(list, small) << "every path answers the one shared list";
        EXPECT_EQ(std::u16string(info.szTypeName), c.type);
        // A path with a partner must share its index, whichever of the two was asked for first;
        // the others are gathered to be compared with one another.
        if (c.sameAs)
            EXPECT_EQ(index, indexOf(c.sameAs, ce::SHGFI_SMALLICON));
        else
            own.push_back(index);
    }
    // Sorting brings equal indices side by side, where adjacent_find can see them; reaching the
    // end means there are no duplicates.
    std::sort(own.begin(), own.end());
    EXPECT_EQ(std::adjacent_find(own.begin(), own.end()), own.end()) << "icons of their own have indices of their own";
    // Beyond being distinct, the index has to lead to the right picture: the program's own icon,
    // drawn from the shared list.
    EXPECT_EQ(CentreOf(small, indexOf(u"\\Windows\\iconic.exe", ce::SHGFI_SMALLICON)), kOwnIconFace);

    int cx = 0;
    int cy = 0;
    ASSERT_TRUE(ce::ImageList_GetIconSize(small, &cx, &cy));
    EXPECT_EQ(cx, ce::SmallIconSize());
    ASSERT_TRUE(ce::ImageList_GetIconSize(large, &cx, &cy));
    EXPECT_EQ(cx, ce::LargeIconSize());

    // A program that destroys the shared list breaks it for nobody.
    const int count = ce::ImageList_GetImageCount(small);
    EXPECT_FALSE(ce::ImageList_Destroy(small));
    EXPECT_EQ(ce::ImageList_GetImageCount(small), count);
    // The refusal and the unchanged count are not enough: the image must still draw as it did
    // before the attempt.
    EXPECT_EQ(CentreOf(small, indexOf(u"\\Windows\\iconic.exe", ce::SHGFI_SMALLICON)), kOwnIconFace);

    // A mount point the caller describes is a card too.
    ce::SHFILEINFO info;
    // The test makes no folder called \SD. The attributes alone describe it, and the two together
    // must give both the type and the index of the storage card.
    ASSERT_TRUE(ce::SHGetFileInfo(u"\\SD", ce::FILE_ATTRIBUTE_DIRECTORY | ce::FILE_ATTRIBUTE_TEMPORARY, &info, sizeof info,
                                  ce::SHGFI_USEFILEATTRIBUTES | ce::SHGFI_TYPENAME | ce::SHGFI_SYSICONINDEX | ce::SHGFI_SMALLICON));
    EXPECT_EQ(std::u16string(info.szTypeName), u"Removable Storage");
    EXPECT_EQ(info.iIcon, indexOf(u"\\Storage Card", ce::SHGFI_SMALLICON));
}

TEST_F(ShellFileInfoTest, ShellFoldersHaveTheirPhonePaths) {
    ce::Device::HostScope scope(device());
    char16_t path[ce::MAX_PATH] = {};
    // The last argument says whether a missing folder may be made; with FALSE the call succeeds
    // only for one that is there already.
    ASSERT_TRUE(ce::SHGetSpecialFolderPath(ce::HWND{}, path, ce::CSIDL_PROGRAMS, ce::FALSE));
    EXPECT_EQ(std::u16string(path), u"\\Windows\\Start Menu\\Programs");
    // Permission to make the folder does not help an id the shell does not know.
    EXPECT_FALSE(ce::SHGetSpecialFolderPath(ce::HWND{}, path, 0x7777, ce::TRUE));
    // This has to come before the call with TRUE, which makes the folder; the other way round it
    // would be found and the check would fail.
    ASSERT_TRUE(ce::SHGetSpecialFolderPath(ce::HWND{}, path, ce::CSIDL_DESKTOP, ce::FALSE) == ce::FALSE)
        << "the phone has no desktop folder until asked to make it";
    ASSERT_TRUE(ce::SHGetSpecialFolderPath(ce::HWND{}, path, ce::CSIDL_DESKTOP, ce::TRUE));
    EXPECT_NE(ce::GetFileAttributes(path) & ce::FILE_ATTRIBUTE_DIRECTORY, 0u);
}

// Overrides the screen size alone. Tests belong to the fixture they name, so those of the base
// class are not run again at this resolution.
class HighResolutionShellTest : public ShellFileInfoTest {
protected:
    std::pair<int, int> Screen() const override { return {480, 640}; }
};

TEST_F(HighResolutionShellTest, IconsAreTwiceAsLarge) {
    ce::Device::HostScope scope(device());
    ce::SHFILEINFO info;
    ASSERT_EQ(ce::SHGetFileInfo(u"\\Windows", 0, &info, sizeof info, ce::SHGFI_ICON | ce::SHGFI_LARGEICON), 1u);
    ce::ICONINFO icon;
    ASSERT_TRUE(ce::GetIconInfo(info.hIcon, &icon));
    ce::BITMAP bitmap{};
    ce::GetObject(icon.hbmColor, sizeof bitmap, &bitmap);
    // The large icon is 64 wide here against 32 in the tests above, and the small one below is 32
    // against 16.
    EXPECT_EQ(bitmap.bmWidth, 64);
    ce::DeleteObject(icon.hbmColor);
    ce::DeleteObject(icon.hbmMask);
    ce::DestroyIcon(info.hIcon);
    EXPECT_EQ(ce::SmallIconSize(), 32);
}

} // namespace
} // namespace travona::testing
