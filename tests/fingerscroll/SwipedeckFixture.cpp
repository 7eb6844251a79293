/*
 * Builds the programs that the stroke tests run on the device and drives them from the test's
 * side. A test starts a pad and Swipedeck, injects stylus points and lets the device go idle; the
 * pad's window procedures meanwhile turn the messages that reach them into short strings. Those
 * strings gather in one list that the pad's thread fills and the test's thread empties, so a mutex
 * guards it. The pad has to be registered as an image before it can be installed and started, and
 * its window handles are valid for a test once the start has settled.
 */
#include "tests/fingerscroll/SwipedeckFixture.h"

#include "fingerscroll/SubclassProcedure.h"
#include "fingerscroll/WindowWatcher.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/CommonControls.h"
#include "platform/user/Screen.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cctype>

namespace swipedeck::testing {

namespace {

// Cuts each UTF-16 unit to one char, which keeps ASCII intact and is enough for the names and
// numbers used here.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

const char* ScrollEventName(ce::UINT message) { return message == ce::WM_VSCROLL ? "v" : "h"; }

} // namespace

void SwipedeckFixture::RegisterTestImages(ce::Device& device) {
    // "CLASS TOP": a frame with one child of CLASS that keeps its own scroll position, moved one line
    // per scroll code, and records what it receives.
    auto pad = [this](ce::HINSTANCE instance, const std::u16string& commandLine, int) {
        // The command line splits at its first space, so "RICHEDIT50W 10" gives the class and
        // position 10. A class name with a space would break the split, and a missing number makes
        // stoi throw.
        const std::u16string childClass = commandLine.substr(0, commandLine.find(u' '));
        const int top = std::stoi(Narrow(commandLine.substr(commandLine.find(u' ') + 1)));
        ce::WNDCLASS frameClass;
        frameClass.lpfnWndProc = [this](ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) -> ce::LRESULT {
            // A list view reports taps to its parent, so they are recorded here, with the row, as
            // "click 3" or "activate 3". The message still goes on to the default procedure.
            if (message == ce::WM_NOTIFY) {
                const auto* header = reinterpret_cast<const ce::NMHDR*>(lParam);
                // Only the two a tap makes; the list tells its parent of more (focus, item changes).
                if (header->code == ce::NM_CLICK || header->code == ce::LVN_ITEMACTIVATE)
                    Record((header->code == ce::NM_CLICK ? "click " : "activate ") +
                           std::to_string(reinterpret_cast<const ce::NMLISTVIEW*>(lParam)->iItem));
            }
            // Closing the frame destroys it, and the quit message then ends the loop below and
            // with it the pad's process.
            if (message == ce::WM_DESTROY)
                ce::PostQuitMessage(0);
            return ce::DefWindowProc(hwnd, message, wParam, lParam);
        };
        frameClass.hInstance = instance;
        frameClass.lpszClassName = u"PadFrame";
        ce::RegisterClass(&frameClass);
        ce::WNDCLASS childWc;
        childWc.lpfnWndProc = [this](ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) -> ce::LRESULT {
            switch (message) {
            case ce::WM_VSCROLL:
            case ce::WM_HSCROLL: {
                const int bar = message == ce::WM_VSCROLL ? ce::SB_VERT : ce::SB_HORZ;
                int minimum = 0;
                int maximum = 0;
                ce::GetScrollRange(hwnd, bar, &minimum, &maximum);
                // Code 0 is a line up or left; every other code counts as one step forward. The
                // clamp holds the position at the ends: code 1 at 499 stays at 499 but is still
                // recorded as "v1".
                const int step = wParam == 0 ? -1 : 1;
                ce::SetScrollPos(hwnd, bar, std::clamp(ce::GetScrollPos(hwnd, bar) + step, minimum, maximum), ce::FALSE);
                // Recorded before the hook runs, so anything the hook sends to this window is
                // listed after the scroll that triggered it.
                Record(ScrollEventName(message) + std::to_string(wParam));
                int handled = 0;
                {
                    // The lock covers only the counter. The hook may send a message back to this
                    // window, whose handler calls Record, and that would deadlock on a mutex still
                    // held here.
                    std::lock_guard guard(m_mutex);
                    handled = ++m_scrolls;
                }
                if (m_onScroll)
                    m_onScroll(hwnd, handled);
                return 0;
            }
            case ce::WM_LBUTTONDOWN: Record("down"); return 0;
            case ce::WM_MOUSEMOVE: Record("move"); return 0;
            case ce::WM_LBUTTONUP: Record("up"); return 0;
            default: return ce::DefWindowProc(hwnd, message, wParam, lParam);
            }
        };
        // The platform's own list view, with check boxes, or a class of the pad's own.
        const bool listView = childClass == ce::WC_LISTVIEW;
        childWc.hInstance = instance;
        childWc.lpszClassName = childClass.c_str();
        // The list view class comes from the common controls, so the procedure above is not
        // registered for it. Such a pad yields no "down", "move" or "up", only the frame's
        // notifications.
        if (listView)
            ce::InitCommonControls();
        else
            ce::RegisterClass(&childWc);
        const ce::HWND frame = ce::CreateWindow(u"PadFrame", u"Pad", ce::WS_VISIBLE, kPadLeft, kPadTop, kPadWidth,
                                                kPadHeight, ce::HWND{}, ce::HMENU{}, instance, nullptr);
        const ce::DWORD listStyle = listView ? ce::LVS_REPORT | ce::LVS_NOCOLUMNHEADER : 0;
        // For a child window the menu argument carries the control's id.
        const ce::HWND child = ce::CreateWindow(childClass.c_str(), u"", ce::WS_CHILD | ce::WS_VISIBLE | listStyle, 0, 0,
                                                kPadWidth, kPadHeight, frame, ce::HMENU{kListId}, instance, nullptr);
        // More children of the frame, for the limits of one window's children.
        for (int i = 0; i < m_extraChildren; ++i)
            m_padExtras.push_back(ce::CreateWindow(childClass.c_str(), u"", ce::WS_CHILD | ce::WS_VISIBLE, 0, 0, 4, 4,
                                                   frame, ce::HMENU{}, instance, nullptr));
        if (listView) {
            // A zero mask applies all the styles given.
            ce::SendMessage(child, ce::LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ce::LVS_EX_CHECKBOXES | ce::LVS_EX_FULLROWSELECT);
            std::u16string heading = u"Rows";
            ce::LVCOLUMN column;
            // Report view shows its rows through columns, so one as wide as the pad goes in before
            // the items.
            column.mask = ce::LVCF_TEXT | ce::LVCF_WIDTH;
            column.cx = kPadWidth;
            column.pszText = heading.data();
            ce::SendMessage(child, ce::LVM_INSERTCOLUMN, 0, reinterpret_cast<ce::LPARAM>(&column));
            for (int i = 0; i < kListRows; ++i) {
                // Only the last digit is shown, so rows 3 and 13 are both "Row 3"; tell rows apart
                // by index.
                std::u16string text = u"Row " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
                ce::LVITEM item;
                item.mask = ce::LVIF_TEXT;
                item.iItem = i;
                item.pszText = text.data();
                ce::SendMessage(child, ce::LVM_INSERTITEM, 0, reinterpret_cast<ce::LPARAM>(&item));
            }
        } else {
            // The range goes first because a position is held within the current range; a start
            // such as 400 needs the 499 in place.
            ce::SetScrollRange(child, ce::SB_VERT, 0, kVerticalMax, ce::FALSE);
            ce::SetScrollRange(child, ce::SB_HORZ, 0, kHorizontalMax, ce::FALSE);
            ce::SetScrollPos(child, ce::SB_VERT, top, ce::FALSE);
        }
        {
            std::lock_guard guard(m_mutex);
            // One image serves several exe names. The file name decides which members receive the
            // handles, so a second pad under another name leaves the first one's handles alone.
            if (ce::CurrentProcess().exe_name() == u"Pad.exe") {
                m_padFrame = frame;
                m_padChild = child;
            } else {
                m_latePadChild = child;
            }
        }
        ce::SetForegroundWindow(frame);
        ce::MSG msg;
        // GetMessage returns 0 on the quit message, which ends the program with exit code 0.
        while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
            ce::DispatchMessage(&msg);
        return 0;
    };
    device.RegisterImage(u"pad", pad);
    // The programs the menu-bar strokes start: they only say how they were started.
    device.RegisterImage(u"recorder", [this](ce::HINSTANCE, const std::u16string& commandLine, int) {
        // Named in capitals: the stroke's program and the stand-in's file may differ in case.
        std::string name = Narrow(ce::CurrentProcess().exe_name());
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        Record("started " + name + " " + Narrow(commandLine));
        return 0;
    });
}

std::shared_ptr<ce::Process> SwipedeckFixture::StartPad(const std::u16string& exe, const std::u16string& childClass, int top) {
    InstallImage(exe, "pad");
    const std::string topText = std::to_string(top);
    auto process = Start(exe, childClass + u" " + std::u16string(topText.begin(), topText.end()));
    // Lets the pad create its windows before the clock moves, so the settle time counts from a
    // finished change.
    Idle();
    // The watcher's second look after a change.
    Advance(swipedeck::WindowWatcher::kSettleMs);
    Idle();
    return process;
}

std::shared_ptr<ce::Process> SwipedeckFixture::StartSwipedeck() {
    auto process = Start(kSwipedeckExe);
    Idle();
    return process;
}

// The pad comes first, so Swipedeck meets a window that already exists. Dropping the events so far
// lets a test expect its own "down" as the first entry.
void SwipedeckFixture::StartPadAndSwipedeck(const std::u16string& childClass, int top) {
    StartPad(kPadExe, childClass, top);
    m_swipedeck = StartSwipedeck();
    TakeEvents();
}

// Needs the process kept by StartPadAndSwipedeck; StartSwipedeck alone only returns it.
std::optional<ce::DWORD> SwipedeckFixture::StopSwipedeck() {
    {
        ce::Device::HostScope scope(device());
        ce::PostMessage(ce::FindWindow(u"HALVORASWIPEDECK", nullptr), ce::WM_COMMAND, 1, 0);
    }
    Idle();
    // The watcher looks at its stop flag between waits for a foreground change.
    Advance(1000);
    Idle();
    return WaitExit(*m_swipedeck);
}

// Takes screen points: y 150 is 110 inside the pad, whose top is at 40. The clock does not advance
// here, so a release without Advance in between falls in the same tick.
void SwipedeckFixture::Down(int x, int y) {
    {
        ce::Device::HostScope scope(device());
        ce::InjectStylus(device(), ce::StylusAction::Down, ce::POINT{x, y});
    }
    Idle();
}

void SwipedeckFixture::Move(int x, int y) {
    {
        ce::Device::HostScope scope(device());
        ce::InjectStylus(device(), ce::StylusAction::Move, ce::POINT{x, y});
    }
    Idle();
}

// Idle also runs out a fling the release starts, so its scrolls can be read right after.
void SwipedeckFixture::Up(int x, int y) {
    {
        ce::Device::HostScope scope(device());
        ce::InjectStylus(device(), ce::StylusAction::Up, ce::POINT{x, y});
    }
    Idle();
}

bool SwipedeckFixture::IsSubclassed(ce::HWND hwnd) {
    ce::Device::HostScope scope(device());
    return IsSubclassProcedure(ce::GetWindowProc(hwnd));
}

void SwipedeckFixture::Record(std::string event) {
    std::lock_guard guard(m_mutex);
    m_events.push_back(std::move(event));
}

// Copying and emptying under one lock means no event is lost or returned twice.
std::vector<std::string> SwipedeckFixture::TakeEvents() {
    std::lock_guard guard(m_mutex);
    return std::exchange(m_events, {});
}

// Leaves the list as it is, so a later count can be compared with an earlier one.
int SwipedeckFixture::CountEvents(const std::string& event) {
    std::lock_guard guard(m_mutex);
    return static_cast<int>(std::count(m_events.begin(), m_events.end(), event));
}

} // namespace swipedeck::testing
