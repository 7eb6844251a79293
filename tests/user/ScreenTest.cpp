// What reaches the composed screen: only what a window handed over by releasing its DC, and the
// screen DC composes only when it is read.

#include "platform/gdi/Gdi.h"
#include "platform/user/Screen.h"
#include "platform/user/User.h"
#include "platform/user/WindowLock.h"
#include "tests/common/DeviceFixture.h"

#include <atomic>
#include <thread>

namespace {

using travona::testing::DeviceFixture;

constexpr ce::COLORREF kRed = ce::RGB(255, 0, 0);
constexpr ce::COLORREF kBlue = ce::RGB(0, 0, 255);

// Each test opens a HostScope, draws on a 40 by 30 window at the screen's corner through a DC, and
// then checks single pixels of a composed screen or the number of compositions. Sample points such
// as (5, 5) and (30, 20) lie in the window's left and right halves, so one pixel can tell whether
// that half was handed over.
class ScreenTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    // A full-screen window that paints nothing by itself.
    ce::HWND MakeWindow() {
        ce::WNDCLASS wc;
        wc.lpszClassName = u"Plain";
        // WM_PAINT is answered without a BeginPaint, so whatever colour shows in the window was
        // put there by a test's own DC.
        wc.lpfnWndProc = [](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
            return m == ce::WM_PAINT ? 0 : ce::DefWindowProc(h, m, w, l);
        };
        ce::RegisterClass(&wc);
        const ce::HWND hwnd = ce::CreateWindowEx(0, u"Plain", u"plain", ce::WS_VISIBLE, 0, 0, 40, 30, ce::HWND{},
                                                 ce::HMENU{}, ce::HINSTANCE{}, nullptr);
        // Clears the pending update area, so later paints cover only what a test invalidates
        // itself.
        ce::ValidateRect(hwnd, nullptr);
        return hwnd;
    }

    static void Fill(ce::HDC dc, ce::RECT r, ce::COLORREF colour) {
        const ce::HBRUSH brush = ce::CreateSolidBrush(colour);
        ce::FillRect(dc, &r, brush);
        ce::DeleteObject(brush);
    }

    // The lock is a temporary that lives until the return expression is done, so the count is read
    // under it and the lock is not held afterwards.
    std::uint64_t Compositions() {
        return ce::WindowLock(device())->compositions();
    }
};

enum class PaintWith { WindowDc, PaintStruct };

TEST_F(ScreenTest, AHalfPaintedFrameNeverReachesTheScreen) {
    ce::Device::HostScope scope(device());
    const ce::HWND hwnd = MakeWindow();
    // Each round first hands over a whole red frame, since the round before leaves the window
    // blue.
    for (PaintWith how : {PaintWith::WindowDc, PaintWith::PaintStruct}) {
        SCOPED_TRACE(how == PaintWith::WindowDc ? "GetDC" : "BeginPaint");
        ce::HDC dc = ce::GetDC(hwnd);
        Fill(dc, {0, 0, 40, 30}, kRed);
        ce::ReleaseDC(hwnd, dc);
        ASSERT_EQ(ce::ComposeScreen(device()).pixel(30, 20), kRed);

        ce::PAINTSTRUCT ps{};
        // BeginPaint gives a DC limited to the invalid area, so the whole window is made invalid
        // for it to cover both halves.
        ce::InvalidateRect(hwnd, nullptr, ce::FALSE);
        dc = how == PaintWith::WindowDc ? ce::GetDC(hwnd) : ce::BeginPaint(hwnd, &ps);
        Fill(dc, {0, 0, 20, 30}, kBlue);
        // Only x 0 to 19 is blue by now. Both samples must still be red: the left one because its
        // drawing is not handed over, the right one because it is not drawn yet.
        const ce::Surface between = ce::ComposeScreen(device());
        EXPECT_EQ(between.pixel(5, 5), kRed);
        EXPECT_EQ(between.pixel(30, 20), kRed);
        // Now every pixel is blue, yet the screen stays red until the DC is released: finishing
        // the drawing is not what shows it.
        Fill(dc, {20, 0, 40, 30}, kBlue);
        EXPECT_EQ(ce::ComposeScreen(device()).pixel(5, 5), kRed);
        if (how == PaintWith::WindowDc)
            ce::ReleaseDC(hwnd, dc);
        else
            ce::EndPaint(hwnd, &ps);
        const ce::Surface after = ce::ComposeScreen(device());
        EXPECT_EQ(after.pixel(5, 5), kBlue);
        EXPECT_EQ(after.pixel(30, 20), kBlue);
    }
}

// A program thread paints whole frames, alternately red and blue, while the host composes: every
// composed frame is one colour from corner to corner.
TEST_F(ScreenTest, FramesPaintedOnAnotherThreadComposeWhole) {
    std::atomic<bool> ready = false;
    std::atomic<bool> done = false;
    std::thread painter([&] {
        // The painter opens its own scope and makes its window there, while the composing thread
        // only reads the screen.
        ce::Device::HostScope scope(device());
        const ce::HWND hwnd = MakeWindow();
        ready = true;
        for (int i = 0; i < 300; ++i) {
            const ce::HDC dc = ce::GetDC(hwnd);
            // The halves are filled in two calls so that there is a moment when they differ. With
            // i = 1 the left is already red while the right has still to be filled.
            Fill(dc, {0, 0, 20, 30}, i % 2 ? kRed : kBlue);
            Fill(dc, {20, 0, 40, 30}, i % 2 ? kRed : kBlue);
            ce::ReleaseDC(hwnd, dc);
        }
        done = true;
    });
    // Waits for the window to exist, so that both sampled pixels fall inside it from the first
    // composition on.
    while (!ready)
        std::this_thread::yield();
    int torn = 0;
    while (!done) {
        const ce::Surface shot = ce::ComposeScreen(device());
        // The comparison adds 1 for a shot whose two halves differ and 0 for a whole one.
        torn += shot.pixel(5, 5) != shot.pixel(35, 25);
    }
    // The thread uses the flags by reference, so it must end before they go out of scope.
    painter.join();
    EXPECT_EQ(torn, 0);
}

TEST_F(ScreenTest, ADcHandsOverOnlyWhatItCovers) {
    ce::Device::HostScope scope(device());
    const ce::HWND hwnd = MakeWindow();
    ce::HDC dc = ce::GetDC(hwnd);
    Fill(dc, {0, 0, 40, 30}, kRed);
    ce::ReleaseDC(hwnd, dc);
    // A paint limited to the left half, while the right half is drawn on without being handed over.
    ce::InvalidateRect(hwnd, nullptr, ce::FALSE);
    // Empties the update area again, so that the next call leaves exactly the left half in it.
    ce::ValidateRect(hwnd, nullptr);
    const ce::RECT left{0, 0, 20, 30};
    ce::InvalidateRect(hwnd, &left, ce::FALSE);
    ce::PAINTSTRUCT ps{};
    dc = ce::BeginPaint(hwnd, &ps);
    // The fill asks for all 40 columns, but the paint covers x 0 to 19 only. So (5, 5) turns blue
    // and (30, 20) keeps the red of the earlier frame.
    Fill(dc, {0, 0, 40, 30}, kBlue);
    ce::EndPaint(hwnd, &ps);
    const ce::Surface shot = ce::ComposeScreen(device());
    EXPECT_EQ(shot.pixel(5, 5), kBlue);
    EXPECT_EQ(shot.pixel(30, 20), kRed);
}

TEST_F(ScreenTest, TheScreenDcComposesOnlyWhenRead) {
    ce::Device::HostScope scope(device());
    const ce::HWND hwnd = MakeWindow();
    ce::HDC dc = ce::GetDC(hwnd);
    Fill(dc, {0, 0, 40, 30}, kRed);
    ce::ReleaseDC(hwnd, dc);

    // Counted after the red frame is handed over, so the difference below comes from the screen DC
    // alone.
    const std::uint64_t before = Compositions();
    // Creating compatible objects needs the screen's format and none of its pixels, so fifty
    // rounds must leave the count unchanged.
    for (int i = 0; i < 50; ++i) {
        const ce::HDC screen = ce::GetDC(ce::HWND{});
        ASSERT_TRUE(screen);
        const ce::HBITMAP bitmap = ce::CreateCompatibleBitmap(screen, 8, 8);
        const ce::HDC memory = ce::CreateCompatibleDC(screen);
        ce::BITMAP info{};
        ASSERT_TRUE(ce::GetObject(bitmap, sizeof info, &info));
        EXPECT_EQ(info.bmBitsPixel, 24);
        ce::DeleteDC(memory);
        ce::DeleteObject(bitmap);
        ce::ReleaseDC(ce::HWND{}, screen);
    }
    EXPECT_EQ(Compositions(), before);

    // Read, it shows the composed screen; drawn on, it keeps what was drawn.
    const ce::HDC screen = ce::GetDC(ce::HWND{});
    const ce::HDC memory = ce::CreateCompatibleDC(screen);
    const ce::HBITMAP bitmap = ce::CreateCompatibleBitmap(screen, 8, 8);
    const ce::HGDIOBJ old = ce::SelectObject(memory, bitmap);
    // The first read of the screen's pixels, which composes once. Memory pixel (3, 3) comes from
    // screen (13, 13), inside the red window.
    ce::BitBlt(memory, 0, 0, 8, 8, screen, 10, 10, ce::SRCCOPY);
    EXPECT_EQ(ce::GetPixel(memory, 3, 3), kRed);
    EXPECT_EQ(Compositions(), before + 1);
    // The point (100, 100) lies outside the window. Reading it back blue, and (12, 12) still red,
    // without another composition shows that the DC keeps the picture it composed at its first
    // read.
    ce::SetPixel(screen, 100, 100, kBlue);
    EXPECT_EQ(ce::GetPixel(screen, 100, 100), kBlue);
    EXPECT_EQ(ce::GetPixel(screen, 12, 12), kRed);
    EXPECT_EQ(Compositions(), before + 1);
    // The bitmap must be out of the memory DC before it is deleted.
    ce::SelectObject(memory, old);
    ce::DeleteObject(bitmap);
    ce::DeleteDC(memory);
    ce::ReleaseDC(ce::HWND{}, screen);
}

} // namespace
