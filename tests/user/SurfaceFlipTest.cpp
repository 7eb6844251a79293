// A window DC alone on its window that covered the whole surface hands its frame over by swapping the
// window's two surfaces. The back surface then holds an older frame: whatever reads it or draws on
// part of it first must see the newest one, and a drawing that overwrites it whole needs no copy.

#include "platform/gdi/Gdi.h"
#include "platform/user/Screen.h"
#include "platform/user/User.h"
#include "platform/user/WindowLock.h"
#include "tests/common/DeviceFixture.h"

#include <functional>
#include <string>

namespace {

using travona::testing::DeviceFixture;

constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr ce::COLORREF kBlack = ce::RGB(0, 0, 0);
constexpr ce::COLORREF kRed = ce::RGB(255, 0, 0);
constexpr ce::COLORREF kGreen = ce::RGB(0, 255, 0);
constexpr ce::COLORREF kBlue = ce::RGB(0, 0, 255);
constexpr ce::RECT kWhole{0, 0, kWidth, kHeight};
constexpr ce::RECT kLeft{0, 0, kWidth / 2, kHeight};
constexpr ce::RECT kRight{kWidth / 2, 0, kWidth, kHeight};

// A memory DC holding a picture of the given size: its left half one colour, its right half another.
class Picture {
public:
    Picture(int width, int height, ce::COLORREF left, ce::COLORREF right) {
        const ce::HDC screen = ce::GetDC(ce::HWND{});
        m_dc = ce::CreateCompatibleDC(screen);
        m_bitmap = ce::CreateCompatibleBitmap(screen, width, height);
        ce::ReleaseDC(ce::HWND{}, screen);
        m_old = ce::SelectObject(m_dc, m_bitmap);
        Fill(m_dc, {0, 0, width / 2, height}, left);
        Fill(m_dc, {width / 2, 0, width, height}, right);
    }
    ~Picture() {
        ce::SelectObject(m_dc, m_old);
        ce::DeleteObject(m_bitmap);
        ce::DeleteDC(m_dc);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    ce::HDC dc() const { return m_dc; }

    static void Fill(ce::HDC dc, ce::RECT r, ce::COLORREF colour) {
        const ce::HBRUSH brush = ce::CreateSolidBrush(colour);
        ce::FillRect(dc, &r, brush);
        ce::DeleteObject(brush);
    }

private:
    ce::HDC m_dc;
    ce::HBITMAP m_bitmap;
    ce::HGDIOBJ m_old;
};

class SurfaceFlipTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    // A window that paints nothing by itself: top-level at the screen's corner, or a child.
    ce::HWND MakeWindow(ce::HWND parent = ce::HWND{}, ce::RECT r = kWhole) {
        ce::WNDCLASS wc;
        wc.lpszClassName = u"Plain";
        wc.lpfnWndProc = [](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
            return m == ce::WM_PAINT ? 0 : ce::DefWindowProc(h, m, w, l);
        };
        ce::RegisterClass(&wc); // refused after the first, as the same class
        const ce::DWORD style = ce::WS_VISIBLE | (parent ? ce::WS_CHILD : 0);
        const ce::HWND hwnd = ce::CreateWindowEx(0, u"Plain", u"plain", style, r.left, r.top, r.right - r.left,
                                                 r.bottom - r.top, parent, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
        ce::ValidateRect(hwnd, nullptr);
        return hwnd;
    }

    // One frame through a window DC: `draw` paints it, releasing the DC hands it over.
    static void Paint(ce::HWND hwnd, const std::function<void(ce::HDC)>& draw) {
        const ce::HDC dc = ce::GetDC(hwnd);
        ASSERT_TRUE(dc);
        draw(dc);
        ce::ReleaseDC(hwnd, dc);
    }
    static void PaintWhole(ce::HWND hwnd, ce::COLORREF colour) {
        Paint(hwnd, [&](ce::HDC dc) { Picture::Fill(dc, kWhole, colour); });
    }

    ce::COLORREF Shown(int x, int y) { return ce::ComposeScreen(device()).pixel(x, y); }
    std::uint64_t Flips() { return ce::WindowLock(device())->flips(); }
    std::uint64_t CatchUps() { return ce::WindowLock(device())->catch_ups(); }
};

TEST_F(SurfaceFlipTest, APartialDrawAfterASwapKeepsTheEarlierFramesOtherPixels) {
    ce::Device::HostScope scope(device());
    const ce::HWND hwnd = MakeWindow();
    PaintWhole(hwnd, kRed);
    ASSERT_EQ(Flips(), 1u);
    EXPECT_EQ(Shown(30, 20), kRed);
    // A DC that draws nothing hands nothing over, though its back holds the frame before.
    Paint(hwnd, [](ce::HDC) {});
    EXPECT_EQ(Shown(30, 20), kRed);

    // One pixel drawn on the back left stale by the swap, and handed over by the next swap.
    Paint(hwnd, [](ce::HDC dc) { ce::SetPixel(dc, 5, 5, kBlue); });
    EXPECT_EQ(Flips(), 2u);
    EXPECT_EQ(CatchUps(), 1u);
    EXPECT_EQ(Shown(5, 5), kBlue);
    EXPECT_EQ(Shown(30, 20), kRed);

    // A paint of the left half only is copied, not swapped, over a back brought up to date first.
    ce::InvalidateRect(hwnd, &kLeft, ce::FALSE);
    ce::PAINTSTRUCT ps{};
    const ce::HDC dc = ce::BeginPaint(hwnd, &ps);
    Picture::Fill(dc, kWhole, kGreen);
    ce::EndPaint(hwnd, &ps);
    EXPECT_EQ(Flips(), 2u);
    EXPECT_EQ(CatchUps(), 2u);
    const ce::Surface shot = ce::ComposeScreen(device());
    EXPECT_EQ(shot.pixel(5, 5), kGreen);
    EXPECT_EQ(shot.pixel(30, 20), kRed);
}

TEST_F(SurfaceFlipTest, AReadFromAWindowDcAfterASwapSeesTheLatestFrame) {
    ce::Device::HostScope scope(device());
    const ce::HWND hwnd = MakeWindow();
    struct Read {
        const char* name;
        std::function<ce::COLORREF(ce::HDC)> read;
    };
    const Read reads[] = {
        {"GetPixel", [](ce::HDC dc) { return ce::GetPixel(dc, 30, 20); }},
        {"BitBlt from it",
         [](ce::HDC dc) {
             Picture copy(kWidth, kHeight, kBlack, kBlack);
             ce::BitBlt(copy.dc(), 0, 0, kWidth, kHeight, dc, 0, 0, ce::SRCCOPY);
             return ce::GetPixel(copy.dc(), 30, 20);
         }},
        {"BitBlt within it",
         [](ce::HDC dc) {
             ce::BitBlt(dc, 0, 0, kWidth / 2, kHeight, dc, kWidth / 2, 0, ce::SRCCOPY);
             return ce::GetPixel(dc, 10, 20);
         }},
    };
    // Two swaps, so that the back holds the first frame, red, while the screen shows the second.
    const ce::COLORREF frames[] = {kRed, kBlue, kGreen};
    int frame = 0;
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        PaintWhole(hwnd, frames[frame++ % 3]);
        const ce::COLORREF latest = frames[frame++ % 3];
        PaintWhole(hwnd, latest);
        ce::COLORREF seen = kBlack;
        Paint(hwnd, [&](ce::HDC dc) { seen = r.read(dc); });
        EXPECT_EQ(seen, latest);
        EXPECT_EQ(Shown(10, 20), latest);
    }
}

// The first drawing after a swap: an opaque copy over the whole surface needs no catch-up; anything
// else brings the back up to date first, so what it leaves shows the earlier frame.
TEST_F(SurfaceFlipTest, OnlyAnOpaqueCopyOverTheWholeSurfaceSkipsTheCatchUp) {
    ce::Device::HostScope scope(device());
    const ce::HWND hwnd = MakeWindow();
    struct Case {
        const char* name;
        std::function<void(ce::HDC window, ce::HDC picture)> draw;
        int picture_width;
        ce::COLORREF left, right; // shown after
        bool catches_up;
    };
    constexpr ce::COLORREF kMagenta = ce::RGB(255, 0, 255);
    const Case cases[] = {
        {"BitBlt whole", [](ce::HDC w, ce::HDC p) { ce::BitBlt(w, 0, 0, kWidth, kHeight, p, 0, 0, ce::SRCCOPY); },
         kWidth, kBlue, kGreen, false},
        {"StretchBlt whole",
         [](ce::HDC w, ce::HDC p) {
             ce::StretchBlt(w, 0, 0, kWidth, kHeight, p, 0, 0, kWidth / 2, kHeight / 2, ce::SRCCOPY);
         },
         kWidth / 2, kBlue, kGreen, false},
        {"BitBlt of the left half",
         [](ce::HDC w, ce::HDC p) { ce::BitBlt(w, 0, 0, kWidth / 2, kHeight, p, 0, 0, ce::SRCCOPY); }, kWidth,
         kBlue, kRed, true},
        {"BitBlt whole from a picture half as wide",
         [](ce::HDC w, ce::HDC p) { ce::BitBlt(w, 0, 0, kWidth, kHeight, p, 0, 0, ce::SRCCOPY); }, kWidth / 2,
         kBlue, kRed, true},
        {"StretchBlt whole from past the picture's edge",
         [](ce::HDC w, ce::HDC p) {
             ce::StretchBlt(w, 0, 0, kWidth, kHeight, p, 0, 0, kWidth * 2, kHeight, ce::SRCCOPY);
         },
         kWidth, kBlue, kRed, true},
        {"TransparentImage whole",
         [](ce::HDC w, ce::HDC p) { ce::TransparentImage(w, 0, 0, kWidth, kHeight, p, 0, 0, kWidth, kHeight, kGreen); },
         kWidth, kBlue, kRed, true},
        {"BitBlt whole, SRCINVERT",
         [](ce::HDC w, ce::HDC p) { ce::BitBlt(w, 0, 0, kWidth, kHeight, p, 0, 0, ce::SRCINVERT); }, kWidth,
         kMagenta, ce::RGB(255, 255, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintWhole(hwnd, kRed);
        const Picture picture(c.picture_width, kHeight, kBlue, kGreen);
        const std::uint64_t catchUps = CatchUps();
        const std::uint64_t flips = Flips();
        Paint(hwnd, [&](ce::HDC dc) { c.draw(dc, picture.dc()); });
        EXPECT_EQ(CatchUps() - catchUps, c.catches_up ? 1u : 0u);
        EXPECT_EQ(Flips() - flips, 1u);
        const ce::Surface shot = ce::ComposeScreen(device());
        EXPECT_EQ(shot.pixel(2, 20), c.left);
        EXPECT_EQ(shot.pixel(kWidth - 2, 20), c.right);
    }
}

// While another DC is open on the window, a release copies: the other DC keeps drawing on the back it
// was given, and what it draws shows only once it is released in turn.
TEST_F(SurfaceFlipTest, TwoDcsOpenAtOnceNeverSwap) {
    ce::Device::HostScope scope(device());
    const ce::HWND hwnd = MakeWindow();
    const ce::HWND child = MakeWindow(hwnd, kRight);
    struct Second {
        const char* name;
        ce::HWND window;
    };
    for (const Second& second : {Second{"the same window", hwnd}, Second{"a child", child}}) {
        SCOPED_TRACE(second.name);
        PaintWhole(hwnd, kBlack);
        const std::uint64_t flips = Flips();
        const ce::HDC first = ce::GetDC(hwnd);
        const ce::HDC other = ce::GetDC(second.window);
        Picture::Fill(first, kWhole, kRed);
        ce::ReleaseDC(hwnd, first);
        EXPECT_EQ(Flips(), flips);
        EXPECT_EQ(Shown(30, 20), kRed);
        Picture::Fill(other, {0, 0, kWidth, 10}, kBlue);
        EXPECT_EQ(Shown(30, 5), kRed) << "a frame still being drawn showed";
        ce::ReleaseDC(second.window, other);
        EXPECT_EQ(Shown(30, 5), kBlue);
        EXPECT_EQ(Shown(30, 20), kRed);
    }
}

// A DC opened before its window was resized hands nothing over, and brings nothing up to date: the
// resized window's surfaces are new.
TEST_F(SurfaceFlipTest, ADcFromBeforeAResizeHandsNothingOverAfterASwap) {
    ce::Device::HostScope scope(device());
    const ce::HWND hwnd = MakeWindow();
    PaintWhole(hwnd, kRed);
    const ce::HDC early = ce::GetDC(hwnd);
    ce::SetWindowPos(hwnd, ce::HWND{}, 0, 0, kWidth + 10, kHeight, ce::SWP_NOZORDER | ce::SWP_NOACTIVATE);
    ce::ValidateRect(hwnd, nullptr);
    const std::uint64_t flips = Flips();
    const std::uint64_t catchUps = CatchUps();
    Picture::Fill(early, kWhole, kBlue);
    ce::ReleaseDC(hwnd, early);
    EXPECT_EQ(Flips(), flips);
    EXPECT_EQ(CatchUps(), catchUps);
    EXPECT_EQ(Shown(5, 5), kBlack);

    Paint(hwnd, [](ce::HDC dc) { ce::SetPixel(dc, kWidth + 5, 5, kGreen); });
    EXPECT_EQ(Flips(), flips + 1);
    EXPECT_EQ(CatchUps(), catchUps);
    EXPECT_EQ(Shown(kWidth + 5, 5), kGreen);
    EXPECT_EQ(Shown(5, 5), kBlack);
}

// A child as big as its window draws where a higher sibling lies; that part is put back before the swap.
TEST_F(SurfaceFlipTest, WhatAWholeSurfaceChildDrewUnderAHigherSiblingIsPutBack) {
    ce::Device::HostScope scope(device());
    const ce::HWND hwnd = MakeWindow();
    const ce::HWND lower = MakeWindow(hwnd, kWhole);
    const ce::HWND upper = MakeWindow(hwnd, {10, 10, 20, 20});
    ce::SetWindowPos(upper, ce::HWND_TOP, 0, 0, 0, 0, ce::SWP_NOMOVE | ce::SWP_NOSIZE | ce::SWP_NOACTIVATE);
    Paint(upper, [](ce::HDC dc) { Picture::Fill(dc, kWhole, kGreen); });
    const Picture picture(kWidth, kHeight, kBlue, kBlue);
    for (const std::string how : {"FillRect", "BitBlt"}) {
        SCOPED_TRACE(how);
        const std::uint64_t flips = Flips();
        Paint(lower, [&](ce::HDC dc) {
            if (how == "FillRect")
                Picture::Fill(dc, kWhole, kRed);
            else
                ce::BitBlt(dc, 0, 0, kWidth, kHeight, picture.dc(), 0, 0, ce::SRCCOPY);
        });
        EXPECT_EQ(Flips(), flips + 1);
        EXPECT_EQ(Shown(15, 15), kGreen);
        EXPECT_EQ(Shown(5, 5), how == "FillRect" ? kRed : kBlue);
    }
}

} // namespace
