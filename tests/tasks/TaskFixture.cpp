/*
 * Puts a skin of flat colours on the test phone, starts Taskwarden and drives it from outside with
 * taps, window messages and console commands. SetUp writes the skin, so it is in place before a
 * test calls StartTaskwarden. Tap and sample points are worked out from the windows' current
 * rectangles plus fixed layout offsets, so those offsets must change together with the layout.
 * Window calls run inside a HostScope, which is closed again before the device is left to settle
 * with Idle.
 */
#include "tests/tasks/TaskFixture.h"

#include "device/skinart/ImagePackWriter.h"
#include "device/skinart/PngCodec.h"
#include "tasks/TaskwardenIds.h"

#include "platform/shell/MenuBar.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/User.h"

#include <sstream>

namespace taskwarden::testing {

namespace {

constexpr const char16_t* kInterfaces = u"\\Program Files\\Travona\\interfaces\\";

std::vector<std::uint8_t> SolidPicture(int width, int height, ce::COLORREF colour) {
    travona::skinart::RgbaImage image;
    image.width = width;
    image.height = height;
    // Four bytes a pixel; the cast comes first so that the whole product is worked out in size_t.
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.at(x, y);
            p[0] = ce::GetRValue(colour);
            p[1] = ce::GetGValue(colour);
            p[2] = ce::GetBValue(colour);
            p[3] = 0xFF;
        }
    return travona::skinart::EncodePng(image, travona::skinart::PngChannels::Rgb);
}

// `s` multiplies every width and height while the ids stay the same: a 38x38 button becomes 76x76
// at 2. `general` chooses between two separate sets of pictures, in which the same id can stand
// for different ones.
std::string Pack(int s, bool general) {
    travona::skinart::ImagePackWriter pack;
    auto add = [&](std::int32_t id, int w, int h, ce::COLORREF colour) {
        travona::skinart::PackPicture picture;
        picture.id = id;
        picture.width = w * s;
        picture.height = h * s;
        picture.png = SolidPicture(w * s, h * s, colour);
        pack.Add(std::move(picture));
    };
    if (general) {
        // With the + 4 below this fills ids 0-7 and 14-21, leaving 8-13 and 22 for the pictures
        // that follow. Each button's green is 8 * id, at most 168 for id 21, so it fits a byte and
        // every button can be told apart.
        for (int id : {0, 1, 2, 3, 14, 15, 16, 17}) {
            add(id, 38, 38, skin::Button(id));
            add(id + 4, 38, 38, skin::Button(id + 4));
        }
        add(8, 240, 58, skin::kNarrowBarBackground);
        add(9, 320, 58, skin::kWideBarBackground);
        add(10, 42, 42, skin::kItemTile);
        add(11, 42, 42, skin::kItemPressed);
        add(12, 40, 4, skin::kLandscapeStrip);
        add(13, 40, 4, skin::kPortraitStrip);
        add(22, 12, 12, skin::kBadge);
    } else {
        // Ids 9 and 10 are bars here, unlike id 10 in the general pack. The two bars share one
        // colour and the small pictures another, so a pixel cannot tell which of them was drawn.
        add(9, 320, 28, ce::RGB(1, 2, 3));
        add(10, 240, 28, ce::RGB(1, 2, 3));
        for (int id : {0, 2, 4, 6, 7, 13})
            add(id, 18, 18, ce::RGB(4, 5, 6));
    }
    const auto bytes = pack.Bytes();
    return {bytes.begin(), bytes.end()};
}


} // namespace

void TaskFixture::SetUp() {
    DeviceFixture::SetUp();
    WriteSkin();
}

void TaskFixture::WriteSkin(bool general) {
    const std::u16string folder = kInterfaces;
    // The bar, content and content text colours repeat kBar, kContent and kContentText from the
    // header; change both together. Only the plain pack names are listed, though each pack is also
    // written under a _VGA name at double size.
    WriteFile(folder + u"Default.inf", "; the task manager tests' own skin\n"
                                       "Color_BarBtm=10,20,30\n"
                                       "Color_TextBarBtm=255,255,255\n"
                                       "Color_Content=40,50,60\n"
                                       "Color_TextBarContent=250,250,0\n"
                                       "SkinGeneral=tgen.pak\n"
                                       "SkinKaloOption=topt.pak\n");
    // Empty packs go in first, so WriteSkin(false) after SetUp replaces the full general packs
    // with empty files instead of leaving the earlier ones in place.
    for (const char16_t* name : {u"tgen.pak", u"tgen_VGA.pak"})
        WriteFile(folder + name, "");
    if (general) {
        WriteFile(folder + u"tgen.pak", Pack(1, true));
        WriteFile(folder + u"tgen_VGA.pak", Pack(2, true));
    }
    WriteFile(folder + u"topt.pak", Pack(1, false));
    WriteFile(folder + u"topt_VGA.pak", Pack(2, false));
}

std::shared_ptr<ce::Process> TaskFixture::StartTaskwarden() {
    auto process = Start(u"\\Program Files\\Travona\\Taskwarden.exe");
    Idle();
    return process;
}

// Goes by the screen's height: 240x320 gives 1, 480x640 and 640x480 give 2. It has to match the
// factor given to Pack, since pixel offsets are multiplied by it.
int TaskFixture::scale() const { return Screen().second == 480 || Screen().second == 640 ? 2 : 1; }

ce::HWND TaskFixture::MainWindow() {
    ce::Device::HostScope scope(device());
    return ce::FindWindow(u"Dialog", u"Taskwarden");
}

ce::HWND TaskFixture::Child(ce::UINT id) {
    // Looked up before the scope below is opened, because MainWindow opens one of its own.
    const ce::HWND main = MainWindow();
    ce::Device::HostScope scope(device());
    return ce::GetDlgItem(main, static_cast<int>(id));
}

bool TaskFixture::Visible(ce::HWND window) {
    ce::Device::HostScope scope(device());
    return ce::IsWindowVisible(window) != ce::FALSE;
}

ce::RECT TaskFixture::ScreenRect(ce::HWND window) {
    ce::Device::HostScope scope(device());
    ce::RECT rect{};
    ce::GetWindowRect(window, &rect);
    return rect;
}

// Asks for the button by its command, not by its position. A negative reply means the bar has no
// such button and gives "(none)", which keeps it apart from a button whose label is empty.
std::u16string TaskFixture::SoftKeyLabel(ce::UINT command) {
    const ce::HWND main = MainWindow();
    ce::Device::HostScope scope(device());
    const ce::HWND bar = ce::SHFindMenuBar(main);
    char16_t text[64] = {};
    ce::TBBUTTONINFO info;
    info.dwMask = ce::TBIF_TEXT;
    info.pszText = text;
    info.cchText = 64;
    if (ce::SendMessage(bar, ce::TB_GETBUTTONINFO, command, reinterpret_cast<ce::LPARAM>(&info)) < 0)
        return u"(none)";
    return text;
}

ce::LRESULT TaskFixture::Send(ce::HWND window, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
    ce::LRESULT result = 0;
    {
        // SendMessage returns once the message is handled; work the handler posted for later is
        // done in the Idle after this block.
        ce::Device::HostScope scope(device());
        result = ce::SendMessage(window, message, wParam, lParam);
    }
    Idle();
    return result;
}

void TaskFixture::Tap(int x, int y) {
    // Down and up as a finger gives them, with the device settled in between.
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    Console("down " + at);
    Idle();
    Console("up " + at);
    Idle();
}

void TaskFixture::PressSoftKey(SoftKey key) {
    ce::HWND bar;
    {
        const ce::HWND main = MainWindow();
        ce::Device::HostScope scope(device());
        // A dialog of Taskwarden's in front has its own bar; otherwise Taskwarden is brought back
        // in front first, as a closed program's end may have handed the front to another window.
        bar = ce::SHFindMenuBar(ce::GetForegroundWindow());
        if (!bar) {
            ce::SetForegroundWindow(main);
            bar = ce::SHFindMenuBar(main);
        }
    }
    // Lets a change of foreground take effect before the bar's rectangle is read and tapped.
    Idle();
    const ce::RECT r = ScreenRect(bar);
    // A quarter in from either end is the middle of each half: a bar 240 wide starting at 0 is
    // tapped at x 60 or 180.
    const int quarter = (r.right - r.left) / 4;
    Tap(key == SoftKey::Left ? r.left + quarter : r.right - quarter, (r.top + r.bottom) / 2);
}

ce::POINT TaskFixture::BarButton(int index) {
    const ce::RECT bar = ScreenRect(Child(IDC_BAR));
    const int width = (bar.right - bar.left) / 4;
    // Four equal buttons: on a bar 240 wide, index 2 lies at 2 * 60 + 30 = 150. Down the bar it is
    // a margin of 3 plus half the 38 of a button picture, scaled, so 22 or 44.
    return {bar.left + index * width + width / 2, bar.top + (3 + 19) * scale()};
}

ce::POINT TaskFixture::Cell(int index) {
    const ce::RECT view = ScreenRect(Child(IDC_HOME_VIEW));
    const bool portrait = Portrait();
    const int columns = portrait ? 3 : 4, rows = portrait ? 3 : 2, top = portrait ? 4 : 2;
    const int cw = (view.right - view.left) / columns, rh = (view.bottom - view.top) / rows;
    // The centre of the tile, not of the cell: the scaled top margin plus half of the 42 pixel
    // tile. With a portrait view 240 wide, cell 4 is column 1 of row 1, and its x is 80 + 40 =
    // 120.
    return {view.left + (index % columns) * cw + cw / 2, view.top + (index / columns) * rh + (top + 21) * scale()};
}

bool TaskFixture::Portrait() {
    ce::Device::HostScope scope(device());
    return ce::GetSystemMetrics(ce::SM_CXSCREEN) < ce::GetSystemMetrics(ce::SM_CYSCREEN);
}

bool TaskFixture::HasTile(ce::UINT view, int cell) {
    const ce::RECT r = ScreenRect(Child(view));
    const bool portrait = Portrait();
    const int columns = portrait ? 3 : 4, rows = portrait ? 3 : 2, top = portrait ? 4 : 2;
    const int cw = (r.right - r.left) / columns, rh = (r.bottom - r.top) / rows;
    // The tile is centred across its cell, and the sample lies one pixel inside its top left
    // corner, away from the icon in the middle. For a cell 80 wide at scale 1 that is (80 - 42) /
    // 2 + 1 = 20 from the cell's left edge.
    const int x = r.left + (cell % columns) * cw + (cw - 42 * scale()) / 2 + 1;
    const int y = r.top + (cell / columns) * rh + top * scale() + 1;
    // The colour must match exactly and is read from the screen, so a pressed tile or one covered
    // by another window counts as no tile.
    return Shot().pixel(x, y) == skin::kItemTile;
}

int TaskFixture::Tiles(ce::UINT view) {
    const bool portrait = Portrait();
    int count = 0;
    // Nine cells for 3 by 3 in portrait, eight for 4 by 2 in landscape; this must agree with the
    // grid in HasTile.
    for (int cell = 0; cell < (portrait ? 9 : 8); ++cell)
        count += HasTile(view, cell) ? 1 : 0;
    return count;
}

ce::HWND TaskFixture::OpenWindow(const std::string& className, const std::string& title, const std::string& options) {
    Console("window open " + className + " \"" + title + "\"" + (options.empty() ? "" : " " + options));
    Idle();
    ce::Device::HostScope scope(device());
    const std::u16string wide(title.begin(), title.end());
    // A class name with a blank comes in its own quotes for the console, and FindWindow needs it
    // without them. `className` must not be empty, as front() reads its first character.
    const std::string bare = className.front() == '"' ? className.substr(1, className.size() - 2) : className;
    const std::u16string cls(bare.begin(), bare.end());
    return ce::FindWindow(cls.c_str(), wide.c_str());
}

std::vector<std::string> TaskFixture::TestWindowTitles() {
    std::vector<std::string> titles;
    std::istringstream lines(Console("windows"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == ' ' || line.find(" visible ") == std::string::npos)
            continue;
        // The title is what stands between the line's first two quotes, so a title must not hold a
        // quote itself.
        const std::size_t open = line.find('"'), close = line.find('"', open + 1);
        if (line.ends_with("window.exe") && open != std::string::npos)
            titles.push_back(line.substr(open + 1, close - open - 1));
    }
    return titles;
}

std::vector<std::string> TaskFixture::WindowMessages() {
    std::vector<std::string> lines;
    for (const std::string& line : Messages())
        if (line.starts_with("window "))
            lines.push_back(line);
    return lines;
}

// The file is a 32-bit count and then records of 532 bytes: 260 UTF-16 units for the name, then
// hide, minimize and ignore as 32-bit numbers. Two records make 4 + 2 * 532 = 1068 bytes.
void TaskFixture::WriteExceptions(const std::vector<std::tuple<std::u16string, int, int, int>>& records) {
    std::string bytes;
    auto put = [&](std::uint32_t v) {
        // Lowest byte first, whatever the host's own order: 1 becomes 01 00 00 00.
        for (int k = 0; k < 4; ++k)
            bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    put(static_cast<std::uint32_t>(records.size()));
    for (const auto& [name, hide, minimize, ignore] : records) {
        // Short names are padded with zeros to the fixed width. A name of 260 units or more is cut
        // there and has no closing zero.
        for (std::size_t u = 0; u < 260; ++u) {
            const char16_t c = u < name.size() ? name[u] : u'\0';
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        put(static_cast<std::uint32_t>(hide));
        put(static_cast<std::uint32_t>(minimize));
        put(static_cast<std::uint32_t>(ignore));
    }
    WriteFile(u"\\Program Files\\Travona\\Except.data", bytes);
}

} // namespace taskwarden::testing
