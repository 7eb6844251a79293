// A parent paints over its children's places, so a child whose paint was already picked when its
// parent was made invalid (by another thread, in the gap before the child's BeginPaint) must paint
// again after its parent rather than be left covered.

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <utility>

namespace travona::testing {
namespace {

constexpr ce::COLORREF kFrameColour = ce::RGB(255, 0, 0);
constexpr ce::COLORREF kChildColour = ce::RGB(0, 255, 0);

class PaintOrderTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"paintorder", [](ce::HINSTANCE, const std::u16string&, int) {
            // The child's first paint makes its frame invalid before it begins, as another thread
            // may do between the pick of the child's WM_PAINT and its BeginPaint.
            bool raced = false;
            ce::HWND frame;
            auto paint = [](ce::HWND h, ce::COLORREF colour) {
                ce::PAINTSTRUCT ps;
                const ce::HDC dc = ce::BeginPaint(h, &ps);
                ce::RECT client;
                ce::GetClientRect(h, &client);
                const ce::HBRUSH brush = ce::CreateSolidBrush(colour);
                ce::FillRect(dc, &client, brush);
                ce::DeleteObject(brush);
                ce::EndPaint(h, &ps);
            };
            ce::WNDCLASS frameClass;
            frameClass.lpszClassName = u"PaintOrderFrame";
            frameClass.lpfnWndProc = [&](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
                if (m != ce::WM_PAINT)
                    return ce::DefWindowProc(h, m, w, l);
                paint(h, kFrameColour);
                return 0;
            };
            ce::RegisterClass(&frameClass);
            ce::WNDCLASS childClass;
            childClass.lpszClassName = u"PaintOrderChild";
            childClass.lpfnWndProc = [&](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
                if (m != ce::WM_PAINT)
                    return ce::DefWindowProc(h, m, w, l);
                if (!std::exchange(raced, true))
                    ce::InvalidateRect(frame, nullptr, ce::FALSE);
                paint(h, kChildColour);
                return 0;
            };
            ce::RegisterClass(&childClass);
            frame = ce::CreateWindowEx(0, u"PaintOrderFrame", u"Paint order", ce::WS_VISIBLE, 0, 0, 240, 320,
                                       ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
            ce::CreateWindowEx(0, u"PaintOrderChild", u"", ce::WS_CHILD | ce::WS_VISIBLE, 40, 40, 100, 100, frame,
                               ce::HMENU{}, ce::HINSTANCE{}, nullptr);
            // The frame's first paint goes before the child's, leaving only the child due.
            ce::UpdateWindow(frame);
            ce::MSG msg;
            while (ce::GetMessage(&msg, ce::HWND{}, 0, 0))
                ce::DispatchMessage(&msg);
            return 0;
        });
    }
};

TEST_F(PaintOrderTest, AChildPickedBeforeItsParentWasMadeInvalidPaintsAgainAfterIt) {
    InstallImage(u"\\Windows\\PaintOrder.exe", "paintorder");
    Start(u"\\Windows\\PaintOrder.exe");
    Idle();
    const ce::Surface screen = Shot();
    EXPECT_EQ(screen.pixel(90, 90), kChildColour) << "the child is drawn over its frame";
    EXPECT_EQ(screen.pixel(20, 200), kFrameColour);
}

} // namespace
} // namespace travona::testing
