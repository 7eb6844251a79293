/*
 * Gives each lock screen test a device with a skin of plain coloured pictures, then runs the lock
 * program on it and reads back what it shows. SetUp writes the layouts and the picture pack before
 * a test starts the program. Input goes in as console commands or as window messages, and time
 * moves only when a test steps the clock, so timers fire at known points. Results come from screen
 * shots, window queries and a recording of the lock window's messages. Direct window and drawing
 * calls are made inside a HostScope, which lets the test's thread act on the device.
 */
#include "tests/lock/LockFixture.h"

#include "device/skinart/ImagePackWriter.h"
#include "shared/LockContract.h"
#include "tests/common/SkinTestData.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/Screen.h"
#include "platform/user/WindowLock.h"

#include <algorithm>

namespace lockveil::testing {

namespace {

// Ends in a backslash because file names are appended to it directly.
constexpr const char16_t* kInterfaces = u"\\Program Files\\Travona\\interfaces\\";
constexpr const char16_t* kFrameClass = u"TravonaFrame128";

// Puts a one-colour picture into the pack under its id. Without a mask argument the picture's mask
// stays empty.
void Add(travona::skinart::ImagePackWriter& pack, std::int32_t id, int width, int height, ce::COLORREF colour,
         std::optional<ce::COLORREF> topLeft = std::nullopt,
         std::optional<std::vector<std::uint8_t>> mask = std::nullopt) {
    travona::skinart::PackPicture picture = support::testing::SolidPicture(id, width, height, colour, topLeft);
    picture.mask = std::move(mask);
    pack.Add(std::move(picture));
}

// Boxes are left, top, width and height. Digit boxes are one pixel larger than their 20 by 30
// pictures and stand one pixel apart: the second begins at 32 and is 21 wide, so the colon follows
// at 54.
std::string LandscapeLayout() {
    return "BATTERYLIFEPERCENT=260,30,41,12\n"
           "BATTERYLIFEPERCENTTEXT=220,30,36,14\n"
           "BACKGRND=0,0,320,240\n"
           "FIRSTLINE=0,150,320,4\n"
           "SECONDLINE=0,170,320,4\n"
           "NUMBERHOUR1=10,60,21,31\n"
           "NUMBERHOUR2=32,60,21,31\n"
           "DAU2CHAM=54,60,9,31\n"
           "NUMBERMINUTE1=64,60,21,31\n"
           "NUMBERMINUTE2=86,60,21,31\n"
           "SLIDEBAR=10,190,301,41\n";
}

} // namespace

// The upright layout, with the signal, day and message counters that the landscape one leaves out.
// Tests sample the screen at the skin constants, such as skin::kHour1 and skin::kSlideBar, so a
// box moved here has to move there as well.
std::string LockFixture::PortraitLayout() {
    return "; the lock screen tests' own skin\n"
           "BATTERYLIFEPERCENT=180,30,41,12\n"
           "BATTERYLIFEPERCENTTEXT=140,30,36,14\n"
           "PHONESIFNALICON=4,30,10,11\n"
           "PHONESIGNALSTRENGTH1=16,30,5,11\n"
           "PHONESIGNALSTRENGTH2=22,30,5,11\n"
           "PHONESIGNALSTRENGTH3=28,30,5,11\n"
           "PHONESIGNALSTRENGTH4=34,30,5,11\n"
           "PHONESIGNALSTRENGTH5=40,30,5,11\n"
           "FIRSTLINE=0,100,240,4\n"
           "BACKGRND=0,0,240,320\n"
           "NUMBERHOUR1=10,60,21,31\n"
           "NUMBERHOUR2=32,60,21,31\n"
           "DAU2CHAM=54,60,9,31\n"
           "NUMBERMINUTE1=64,60,21,31\n"
           "NUMBERMINUTE2=86,60,21,31\n"
           "DAY=0,110,240,20\n"
           "NEWEMAILICON=10,140,11,11\n"
           "NEWEMAILTEXT=24,140,30,14\n"
           "NEWMESSAGEICON=70,140,11,11\n"
           "NEWMESSAGETEXT=84,140,30,14\n"
           "MISSCALLICON=130,140,11,11\n"
           "MISSCALLTEXT=144,140,30,14\n"
           "SECONDLINE=0,170,240,4\n"
           "SLIDEBAR=10,260,221,41\n";
}

// The base class comes first: the skin is written to the device's file system, which has to exist
// by then.
void LockFixture::SetUp() {
    DeviceFixture::SetUp();
    WriteSkin();
}

void LockFixture::TearDown() {
    DeviceFixture::TearDown();
}

void LockFixture::WriteLayout(const std::u16string& name, const std::string& text) {
    WriteFile(kInterfaces + name, text);
}

// Default.inf names test.pak as the pack, so that name must match the file WritePack() writes. The
// two layouts are named after the screen sizes they serve.
void LockFixture::WriteSkin() {
    WriteFile(std::u16string(kInterfaces) + u"Default.inf", ";240x320\nSettings=test.pak\n");
    WriteLayout(u"240x320.inf", PortraitLayout());
    WriteLayout(u"320x240.inf", LandscapeLayout());
    WritePack();
}

// Flat colours let a single pixel tell which picture was drawn there. A test may call this again
// with a mask for the knob, which replaces the pack on the device.
void LockFixture::WritePack(std::optional<std::vector<std::uint8_t>> knobMask) {
    travona::skinart::ImagePackWriter pack;
    Add(pack, 0, 40, 14, skin::kBatteryFrame);
    Add(pack, 1, skin::kBatteryBarWidth, 10, skin::kBatteryBar);
    Add(pack, 2, 9, 10, skin::kSignalIcon);
    for (int id = 3; id <= 7; ++id)
        Add(pack, id, 4, 10, skin::kSignalBar);
    Add(pack, 8, 240, 4, skin::kSeparator);
    Add(pack, 9, 240, 320, skin::kBackground);
    // A digit's id is 10 plus its value, so 7 is picture 17. Each is filled with skin::Digit() of
    // that value, which is how a test reads the clock from one pixel.
    for (int digit = 0; digit <= 9; ++digit)
        Add(pack, 10 + digit, 20, 30, skin::Digit(digit));
    Add(pack, 20, 8, 30, skin::kColon);
    Add(pack, 21, 10, 10, ce::RGB(0x10, 0x80, 0xF0));
    Add(pack, 22, 10, 10, ce::RGB(0x80, 0x10, 0xF0));
    Add(pack, 23, 10, 10, ce::RGB(0xF0, 0x10, 0x80));
    Add(pack, 25, skin::kKnobWidth, skin::kKnobHeight, skin::kKnob, skin::kKnobKey, std::move(knobMask));
    // The 320-pixel-wide counterparts of pictures 8 and 9, under the same ids plus 300.
    Add(pack, 308, 320, 4, skin::kLandscapeSeparator);
    Add(pack, 309, 320, 240, skin::kLandscapeBackground);
    const auto bytes = pack.Bytes();
    // Built from a range and not from a C string, so zero bytes inside the pack do not cut it
    // short.
    WriteFile(std::u16string(kInterfaces) + u"test.pak", std::string(bytes.begin(), bytes.end()));
}

// Waits for the program to settle without moving the clock, so its start-up timer is still pending
// on return.
std::shared_ptr<ce::Process> LockFixture::StartProgram() {
    auto process = Start(u"Lockveil.exe");
    Idle();
    return process;
}

// Does not check that the screen is locked: a test that turns the start-up prompt off gets a
// running but hidden program from it.
std::shared_ptr<ce::Process> LockFixture::StartLocked() {
    auto process = StartProgram();
    Step(); // the start-up timer shows the lock screen
    Step(); // the lock-down timer captures the keys and repaints
    return process;
}

// Advancing makes timers due; idling then waits until the program has dealt with them. Without the
// second part a check could run ahead of the program's threads.
void LockFixture::Step(std::uint64_t ms) {
    Advance(ms);
    Idle();
}

// Looks the window up afresh on each call, so the result is null once the program has ended.
ce::HWND LockFixture::LockWindow() {
    ce::Device::HostScope scope(device());
    return ce::FindWindow(kFrameClass, nullptr);
}

bool LockFixture::Visible(ce::HWND window) {
    ce::Device::HostScope scope(device());
    return ce::IsWindowVisible(window) != ce::FALSE;
}

ce::HWND LockFixture::Foreground() {
    ce::Device::HostScope scope(device());
    return ce::GetForegroundWindow();
}

ce::HWND LockFixture::Taskbar() {
    ce::Device::HostScope scope(device());
    return ce::FindWindow(u"HHTaskBar", u"");
}

// SendMessage returns when the window procedure has answered. Idle() then lets work that the
// message set off finish before the test looks at the screen.
ce::LRESULT LockFixture::Send(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
    const ce::HWND window = LockWindow();
    ce::LRESULT result = 0;
    {
        ce::Device::HostScope scope(device());
        result = ce::SendMessage(window, message, wParam, lParam);
    }
    Idle();
    return result;
}

// Places all the messages in the queue under one hold of the window lock and wakes the thread
// once. Posted one at a time, the first could be handled before the last had arrived. The target
// window of each message is overwritten with the lock window.
void LockFixture::PostTogether(const std::vector<ce::MSG>& messages) {
    const ce::HWND window = LockWindow();
    ce::Device::HostScope scope(device());
    ce::WindowLock wm(device());
    ce::Window* w = wm->Find(window);
    ASSERT_TRUE(w && w->thread);
    for (ce::MSG msg : messages) {
        msg.hwnd = window;
        wm->QueueOf(*w->thread).posted.push_back(ce::PostedMessage{msg});
    }
    device().Wake(*w->thread);
}

// Presses 5 pixels inside the slider, moves sideways and lets go. Idling after each part makes the
// program handle press, move and release as separate steps.
void LockFixture::Drag(int distance) {
    const int x = skin::kSlideBar.left + 5;
    const int y = skin::kSlideBar.top + 5;
    Console("down " + std::to_string(x) + " " + std::to_string(y));
    Idle();
    Console("move " + std::to_string(x + distance) + " " + std::to_string(y));
    Idle();
    Console("up " + std::to_string(x + distance) + " " + std::to_string(y));
    Idle();
}

// One pixel more than the knob's travel carries it to the end. A failed assertion leaves only this
// helper, not the test that called it.
void LockFixture::Unlock() {
    Drag(skin::kTravel + 1);
    ASSERT_FALSE(LockShown());
}

// Takes a new screen shot on each call, so two calls may see different moments.
ce::COLORREF LockFixture::Pixel(int x, int y) {
    return Shot().pixel(x, y);
}

// Copies from a single shot, so the whole region shows one moment. The right and bottom edges of
// the box are exclusive.
ce::Surface LockFixture::Region(const ce::RECT& box) {
    const ce::Surface screen = Shot();
    ce::Surface region(box.right - box.left, box.bottom - box.top);
    for (int y = 0; y < region.height(); ++y)
        for (int x = 0; x < region.width(); ++x)
            region.set_pixel(x, y, screen.pixel(box.left + x, box.top + y));
    return region;
}

// Draws the text off screen with the device's own GDI, giving a picture that a test can compare
// with Region() pixel by pixel. Font, weight, quality and format must match what the lock screen
// uses, or the glyphs differ.
ce::Surface LockFixture::RenderText(const std::u16string& text, int width, int height, ce::COLORREF ground,
                                    int fontHeight, int weight, ce::BYTE quality, ce::UINT format,
                                    ce::COLORREF colour) {
    ce::Device::HostScope scope(device());
    auto surface = std::make_shared<ce::Surface>(width, height);
    surface->Fill(ground);
    const ce::HDC dc = ce::CreateSurfaceDC(surface, ce::POINT{0, 0}, ce::RECT{0, 0, width, height});
    ce::LOGFONT lf;
    lf.lfHeight = fontHeight;
    lf.lfWeight = weight;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = ce::FF_SWISS;
    const std::u16string face = u"Tahoma";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    const ce::HFONT font = ce::CreateFontIndirect(&lf);
    const ce::HGDIOBJ previous = ce::SelectObject(dc, font);
    // Keeps the ground colour visible between the strokes; opaque mode would paint the text's
    // background colour over it.
    ce::SetBkMode(dc, ce::TRANSPARENT);
    ce::SetTextColor(dc, colour);
    ce::RECT box{0, 0, width, height};
    ce::DrawText(dc, text.c_str(), -1, &box, format);
    // The font must be out of the device context before it is deleted.
    ce::SelectObject(dc, previous);
    ce::DeleteObject(font);
    ce::ReleaseSurfaceDC(dc);
    return *surface;
}

// Puts a recording procedure in front of the lock window's own and passes each message on
// unchanged. The window must already exist. Calling this twice would stack two recorders and list
// each message twice.
void LockFixture::RecordLockMessages() {
    const ce::HWND window = LockWindow();
    ce::Device::HostScope scope(device());
    ce::WNDPROC original = ce::GetWindowProc(window);
    ce::SetWindowLong(window, ce::GWL_WNDPROC,
                      ce::WNDPROC([this, original](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
                          {
                              // Held only while the entry is added. Handling a message can send
                              // another to the same window, which comes back through this
                              // procedure and needs the lock again.
                              std::lock_guard guard(m_recordLock);
                              m_recorded.push_back(ce::MSG{h, m, w, l, 0, {}});
                          }
                          return ce::CallWindowProc(original, h, m, w, l);
                      }));
}

// Returns a copy taken under the lock, since the program's thread may be adding messages while the
// test reads.
std::vector<ce::MSG> LockFixture::Recorded() {
    std::lock_guard guard(m_recordLock);
    return m_recorded;
}

} // namespace lockveil::testing
