// EnumWindows walks the top-level windows from the top of the z-order down, as the task list needs
// them, skips windows that went away meanwhile and stops when the callback says so.

#include "platform/kernel/CodePage.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

namespace travona::testing {
namespace {

// Opens titled windows through the device console and records the order in which EnumWindows hands
// them to a callback. Open waits for the device to go idle after each window, so the order of the
// calls settles the z-order. The tests then enter a device scope and compare the collected titles.
class WindowEnumerationTest : public DeviceFixture {
protected:
    ce::HWND Open(const std::string& title) {
        // The console answers with the new window's handle in hexadecimal.
        const std::string handle = Console("window open Enumerated " + title);
        Idle();
        return ce::HWND{static_cast<std::uint32_t>(std::stoul(handle, nullptr, 16))};
    }

    static std::string Title(ce::HWND hwnd) {
        char16_t title[64] = {};
        ce::GetWindowText(hwnd, title, 64);
        return ce::WideToUtf8(title);
    }
};

TEST_F(WindowEnumerationTest, TopOfTheZOrderFirst) {
    const ce::HWND a = Open("A");
    Open("B");
    Open("C");
    ce::Device::HostScope scope(device());
    std::vector<std::string> order;
    auto collect = [&](ce::HWND hwnd, ce::LPARAM) {
        order.push_back(Title(hwnd));
        return ce::TRUE;
    };
    EXPECT_TRUE(ce::EnumWindows(collect, 0));
    // The taskbar has an empty title, hence the leading "". The newest window follows it and the
    // desktop ends the list.
    EXPECT_EQ(order, (std::vector<std::string>{"", "C", "B", "A", "Desktop"})) << "the taskbar stays on top";

    // A moves above C and B, yet stays below the taskbar.
    ce::SetForegroundWindow(a);
    order.clear();
    ce::EnumWindows(collect, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"", "A", "C", "B", "Desktop"}));

    order.clear();
    // The second argument, 2, reaches the callback as limit: after the first window 1 < 2 goes on,
    // after the second 2 < 2 is false and the walk ends.
    ce::EnumWindows(
        [&](ce::HWND hwnd, ce::LPARAM limit) {
            order.push_back(Title(hwnd));
            return static_cast<ce::BOOL>(order.size() < static_cast<std::size_t>(limit));
        },
        2);
    EXPECT_EQ(order.size(), 2u) << "a callback that answers FALSE ends the walk";
}

TEST_F(WindowEnumerationTest, AWindowThatWentAwayMeanwhileIsSkipped) {
    Open("A");
    const ce::HWND b = Open("B");
    Open("C");
    ce::Device::HostScope scope(device());
    std::vector<std::string> order;
    ce::EnumWindows(
        [&](ce::HWND hwnd, ce::LPARAM) {
            order.push_back(Title(hwnd));
            // B comes right after C in the walk. SendMessage returns only once the close is
            // handled, so B is gone before the walk gets to it, and A must still be reached.
            if (order.back() == "C")
                ce::SendMessage(b, ce::WM_CLOSE, 0, 0);
            return ce::TRUE;
        },
        0);
    EXPECT_EQ(order, (std::vector<std::string>{"", "C", "A", "Desktop"}));
}

} // namespace
} // namespace travona::testing
