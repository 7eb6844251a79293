// Overlapping children of one window: taps and pixels both follow the z-order the window manager
// keeps, and a press keeps its window until the stylus lifts, wherever the windows go meanwhile.

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <map>
#include <mutex>
#include <optional>

namespace travona::testing {
namespace {

constexpr ce::COLORREF kUpperColour = ce::RGB(255, 0, 0);
constexpr ce::COLORREF kLowerColour = ce::RGB(0, 0, 255);
constexpr ce::COLORREF kInnerColour = ce::RGB(0, 255, 0);

// A frame over the whole screen with two children that overlap from (60, 60) to (120, 120): "upper",
// made first and so on top, and "lower", which holds "inner" at (90, 90) to (110, 110) inside the
// overlap. Each child fills itself with its colour and records the taps it is given.
class OverlapTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"overlap", [this](ce::HINSTANCE, const std::u16string&, int) {
            ce::WNDCLASS wc;
            wc.lpszClassName = u"OverlapPart";
            wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
                if (m == ce::WM_PAINT) {
                    ce::PAINTSTRUCT paint;
                    const ce::HDC dc = ce::BeginPaint(h, &paint);
                    ce::RECT client;
                    ce::GetClientRect(h, &client);
                    const ce::HBRUSH brush = ce::CreateSolidBrush(ColourOf(h));
                    ce::FillRect(dc, &client, brush);
                    ce::DeleteObject(brush);
                    ce::EndPaint(h, &paint);
                    return 0;
                }
                if (m == ce::WM_LBUTTONDOWN || m == ce::WM_LBUTTONUP) {
                    const std::string tap = (m == ce::WM_LBUTTONDOWN ? "down " : "up ") + NameOf(h);
                    std::lock_guard guard(m_lock);
                    m_taps.push_back(tap);
                    return 0;
                }
                return ce::DefWindowProc(h, m, w, l);
            };
            ce::RegisterClass(&wc);
            const ce::HWND frame = ce::CreateWindowEx(0, u"OverlapPart", u"Overlap", ce::WS_VISIBLE, 0, 0, 240, 320,
                                                      ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
            auto child = [](ce::HWND parent, int x, int y, int side) {
                return ce::CreateWindowEx(0, u"OverlapPart", u"", ce::WS_CHILD | ce::WS_VISIBLE, x, y, side, side,
                                          parent, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
            };
            {
                std::lock_guard guard(m_lock);
                m_windows["frame"] = frame;
            }
            const ce::HWND upper = child(frame, 20, 20, 100);
            const ce::HWND lower = child(frame, 60, 60, 100);
            const ce::HWND inner = child(lower, 30, 30, 20);
            {
                std::lock_guard guard(m_lock);
                m_windows["upper"] = upper;
                m_windows["lower"] = lower;
                m_windows["inner"] = inner;
            }
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
            return 0;
        });
    }

    void StartOverlap() {
        InstallImage(u"\\Windows\\Overlap.exe", "overlap");
        Start(u"\\Windows\\Overlap.exe");
        Idle();
    }

    ce::HWND Window(const std::string& name) {
        std::lock_guard guard(m_lock);
        return m_windows.at(name);
    }

    std::vector<std::string> TakeTaps() {
        std::lock_guard guard(m_lock);
        return std::exchange(m_taps, {});
    }

private:
    std::string NameOf(ce::HWND h) {
        std::lock_guard guard(m_lock);
        for (const auto& [name, window] : m_windows)
            if (window == h)
                return name;
        return "?";
    }

    ce::COLORREF ColourOf(ce::HWND h) {
        const std::string name = NameOf(h);
        return name == "upper" ? kUpperColour : name == "lower" ? kLowerColour : name == "inner" ? kInnerColour
                                                                                                 : ce::RGB(255, 255, 255);
    }

    std::mutex m_lock;
    std::map<std::string, ce::HWND> m_windows;
    std::vector<std::string> m_taps;
};

struct OverlapCase {
    const char* raise;   // a child brought to the top of its siblings first, or nothing
    const char* repaint; // the child that paints again last
    ce::POINT point;
    const char* tapped;
    ce::COLORREF shown;
};

class OverlapOrderTest : public OverlapTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapOrderTest, TapsAndPixelsBothFollowTheZOrder) {
    const OverlapCase& c = GetParam();
    StartOverlap();
    {
        ce::Device::HostScope scope(device());
        if (c.raise)
            ce::SetWindowPos(Window(c.raise), ce::HWND_TOP, 0, 0, 0, 0,
                             ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_NOACTIVATE);
        ce::InvalidateRect(Window("frame"), nullptr, ce::TRUE);
    }
    Idle();
    {
        ce::Device::HostScope scope(device());
        ce::InvalidateRect(Window(c.repaint), nullptr, ce::TRUE);
    }
    Idle();
    EXPECT_EQ(Shot().pixel(c.point.x, c.point.y), c.shown);
    Console("tap " + std::to_string(c.point.x) + " " + std::to_string(c.point.y));
    Idle();
    EXPECT_EQ(TakeTaps(), (std::vector<std::string>{std::string("down ") + c.tapped, std::string("up ") + c.tapped}));
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlapOrderTest,
                         ::testing::Values(OverlapCase{nullptr, "lower", {40, 40}, "upper", kUpperColour},
                                           OverlapCase{nullptr, "lower", {70, 70}, "upper", kUpperColour},
                                           OverlapCase{nullptr, "inner", {100, 100}, "upper", kUpperColour},
                                           OverlapCase{nullptr, "upper", {140, 140}, "lower", kLowerColour},
                                           OverlapCase{"lower", "upper", {70, 70}, "lower", kLowerColour},
                                           OverlapCase{"lower", "upper", {100, 100}, "inner", kInnerColour},
                                           OverlapCase{"lower", "lower", {40, 40}, "upper", kUpperColour}));

// The touch lands on "upper"; before the program has answered it, "lower" comes over the point. The
// moves and the release still belong to the press that began on "upper".
TEST_F(OverlapTest, APressKeepsItsWindowUntilTheStylusLifts) {
    StartOverlap();
    Console("down 70 70");
    {
        ce::Device::HostScope scope(device());
        ce::SetWindowPos(Window("lower"), ce::HWND_TOP, 0, 0, 0, 0, ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_NOACTIVATE);
    }
    Console("up 70 70");
    Idle();
    EXPECT_EQ(TakeTaps(), (std::vector<std::string>{"down upper", "up upper"}));
    // The next press begins where the windows are now.
    Console("tap 70 70");
    Idle();
    EXPECT_EQ(TakeTaps(), (std::vector<std::string>{"down lower", "up lower"}));
}

} // namespace
} // namespace travona::testing
