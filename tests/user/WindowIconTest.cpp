// A window's small and big icons as WM_SETICON gives them and WM_GETICON reads them, the class's
// icon standing in for either while none is set.

#include "platform/gdi/Gdi.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

namespace {

using travona::testing::DeviceFixture;

// Makes windows whose class has an icon or none, then sets and reads their icons through messages
// alone. The window procedure is DefWindowProc itself, so the answers are the default handling's.
class WindowIcons : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }
    // The icon belongs to the class, so a window that needs another class icon must be given
    // another class name.
    ce::HWND Create(const char16_t* className, ce::HICON classIcon) {
        ce::WNDCLASS wc;
        wc.lpszClassName = className;
        wc.lpfnWndProc = ce::DefWindowProc;
        wc.hIcon = classIcon;
        ce::RegisterClass(&wc);
        return ce::CreateWindowEx(0, className, u"Icons", 0, 0, 0, 10, 10, ce::HWND{}, ce::HMENU{},
                                  ce::HINSTANCE{}, nullptr);
    }
    static ce::HICON Icon(const char16_t* glyph) {
        return ce::CreateIconFromTemplate(ce::IconTemplate{0, ce::RGB(0, 0, 200), ce::RGB(255, 255, 255), glyph}, 16);
    }
    // The icon's handle travels as the LPARAM and the result is turned back into a handle. Left
    // out, the icon is null, which a get ignores and a set takes as clearing.
    static ce::HICON Send(ce::HWND window, ce::UINT message, ce::WPARAM which, ce::HICON icon = {}) {
        return ce::HICON{static_cast<std::uint32_t>(
            ce::SendMessage(window, message, which, static_cast<ce::LPARAM>(icon.value)))};
    }
};

TEST_F(WindowIcons, SetReturnsTheReplacedIconAndGetFallsBackToTheClasss) {
    ce::Device::HostScope scope(device());
    const ce::HICON classIcon = Icon(u"C"), big = Icon(u"B"), bigger = Icon(u"D"), small = Icon(u"S");
    const ce::HWND window = Create(u"IconWindow", classIcon);
    ASSERT_TRUE(window);
    enum class Call { Set, Get };
    struct Step {
        const char* what;
        Call call;
        ce::WPARAM which;
        ce::HICON given;
        ce::HICON expected;
    };
    // The steps run in order on one window, and each relies on what the earlier ones left. A set
    // returns the window's own former icon, never the class's: the first big set gives null
    // although the get before it gave C. Then D replaces B and returns B, clearing returns D, and
    // the next get falls back to C. Kind 2 is neither big nor small, so both calls give null and
    // the small icon stays S.
    const Step steps[] = {
        {"big before any set", Call::Get, ce::ICON_BIG, {}, classIcon},
        {"small before any set", Call::Get, ce::ICON_SMALL, {}, classIcon},
        {"first big set", Call::Set, ce::ICON_BIG, big, {}},
        {"big read back", Call::Get, ce::ICON_BIG, {}, big},
        {"small untouched by big", Call::Get, ce::ICON_SMALL, {}, classIcon},
        {"second big set", Call::Set, ce::ICON_BIG, bigger, big},
        {"small set", Call::Set, ce::ICON_SMALL, small, {}},
        {"small read back", Call::Get, ce::ICON_SMALL, {}, small},
        {"big cleared", Call::Set, ce::ICON_BIG, {}, bigger},
        {"cleared big is the class's again", Call::Get, ce::ICON_BIG, {}, classIcon},
        {"no third kind to set", Call::Set, 2, big, {}},
        {"no third kind to get", Call::Get, 2, {}, {}},
        {"small kept through all", Call::Get, ce::ICON_SMALL, {}, small},
    };
    for (const Step& step : steps)
        EXPECT_EQ(Send(window, step.call == Call::Set ? ce::WM_SETICON : ce::WM_GETICON, step.which, step.given).value,
                  step.expected.value)
            << step.what;

    // With neither an icon of its own nor one on its class, the window has nothing to fall back
    // to.
    const ce::HWND plain = Create(u"PlainWindow", ce::HICON{});
    EXPECT_FALSE(Send(plain, ce::WM_GETICON, ce::ICON_BIG)) << "a class without an icon gives none";
    EXPECT_FALSE(Send(ce::HWND{0x7777}, ce::WM_GETICON, ce::ICON_BIG)) << "no window";
    // The test made these icons and destroys them itself, after the last message that could return
    // one.
    for (const ce::HICON icon : {classIcon, big, bigger, small})
        ce::DestroyIcon(icon);
}

} // namespace
