#pragma once
// A phone with Swipedeck and a few programs of the tests' own: a pad with one scrollable child of a
// chosen class that records what reaches it, a menu bar, and stand-ins for the programs the strokes
// start. Everything runs on the manual clock.

#include "tests/common/DeviceFixture.h"

#include "platform/kernel/Types.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace swipedeck::testing {

inline constexpr const char16_t* kSwipedeckExe = u"\\Program Files\\Travona\\Swipedeck.exe";
inline constexpr const char16_t* kConfigPath = u"\\Program Files\\Travona\\Slidewise.Cfg";
inline constexpr const char16_t* kPadExe = u"\\Windows\\Pad.exe";
inline constexpr const char16_t* kLatePadExe = u"\\Windows\\LatePad.exe";

// The pad's frame sits here on the screen; its child fills the frame.
inline constexpr int kPadLeft = 0;
inline constexpr int kPadTop = 40;
inline constexpr int kPadWidth = 240;
inline constexpr int kPadHeight = 200;
inline constexpr int kVerticalMax = 499;
inline constexpr int kHorizontalMax = 299;
inline constexpr int kListRows = 100;
inline constexpr int kListId = 7;

class SwipedeckFixture : public travona::testing::DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override;

    // Starts the pad with a child of `childClass` at vertical position `top`, then Swipedeck, and waits
    // until the child is subclassed (when `expectSubclassed`).
    void StartPadAndSwipedeck(const std::u16string& childClass, int top = 0);
    std::shared_ptr<ce::Process> StartPad(const std::u16string& exe, const std::u16string& childClass, int top);
    std::shared_ptr<ce::Process> StartSwipedeck();
    // Ends Swipedeck through its own command and waits for its exit code.
    std::optional<ce::DWORD> StopSwipedeck();

    // Stylus input at screen points; each step lets the device settle.
    void Down(int x, int y);
    void Move(int x, int y);
    void Up(int x, int y);

    bool IsSubclassed(ce::HWND hwnd);
    std::vector<std::string> TakeEvents();
    int CountEvents(const std::string& event);
    void Record(std::string event);

    // Called on the pad's thread after each line scroll it handles, with the number handled so far.
    std::function<void(ce::HWND, int)> m_onScroll;

    // Filled by the test programs.
    ce::HWND m_padFrame;
    ce::HWND m_padChild;
    ce::HWND m_latePadChild;
    int m_extraChildren = 0;              // made by the pad after its first child
    std::vector<ce::HWND> m_padExtras;
    std::shared_ptr<ce::Process> m_swipedeck;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
    int m_scrolls = 0;
};

} // namespace swipedeck::testing
