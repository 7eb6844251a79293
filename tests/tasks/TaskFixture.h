#pragma once
// A phone with Taskwarden on it and a small skin of the test's own: plain colours for every picture,
// so that painting can be checked pixel by pixel at the places the layout fixes. The screen size is
// the test's parameter where a test runs on several.

#include "tests/common/DeviceFixture.h"

#include "platform/gdi/Surface.h"
#include "platform/kernel/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace taskwarden::testing {

namespace skin {
inline constexpr ce::COLORREF kBar = ce::RGB(10, 20, 30);
inline constexpr ce::COLORREF kContent = ce::RGB(40, 50, 60);
inline constexpr ce::COLORREF kContentText = ce::RGB(250, 250, 0);
inline constexpr ce::COLORREF kNarrowBarBackground = ce::RGB(60, 60, 120); // id 8
inline constexpr ce::COLORREF kWideBarBackground = ce::RGB(60, 120, 60);   // id 9
inline constexpr ce::COLORREF kItemTile = ce::RGB(90, 0, 90);              // id 10
inline constexpr ce::COLORREF kItemPressed = ce::RGB(0, 90, 90);           // id 11
inline constexpr ce::COLORREF kLandscapeStrip = ce::RGB(255, 128, 0);      // id 12
inline constexpr ce::COLORREF kPortraitStrip = ce::RGB(255, 0, 128);       // id 13
inline constexpr ce::COLORREF kBadge = ce::RGB(255, 0, 0);                 // id 22
// Bar buttons 0-3 and 14-17, and their pressed forms 4 above.
constexpr ce::COLORREF Button(int id) { return ce::RGB(200, static_cast<ce::BYTE>(8 * id), 33); }
} // namespace skin

class TaskFixture : public travona::testing::DeviceFixture {
protected:
    void SetUp() override;

    // The test skin at both scales; `general` false leaves the general pack out.
    void WriteSkin(bool general = true);
    // Starts Taskwarden and lets it come up.
    std::shared_ptr<ce::Process> StartTaskwarden();

    ce::HWND MainWindow();
    ce::HWND Child(ce::UINT id);
    bool Visible(ce::HWND window);
    ce::RECT ScreenRect(ce::HWND window);
    std::u16string SoftKeyLabel(ce::UINT command);
    ce::LRESULT Send(ce::HWND window, ce::UINT message, ce::WPARAM wParam = 0, ce::LPARAM lParam = 0);

    // A tap at screen coordinates, then the device left to settle.
    void Tap(int x, int y);
    // A tap on the soft-key bar's left or right button.
    enum class SoftKey { Left, Right };
    void PressSoftKey(SoftKey key);
    // The screen centre of bar button `index` (0-3) and of grid cell `index` on the first page.
    ce::POINT BarButton(int index);
    ce::POINT Cell(int index);
    int scale() const;
    bool Portrait();

    // A test window of another program, brought to the front; its handle.
    ce::HWND OpenWindow(const std::string& className, const std::string& title, const std::string& options = "");
    // The titles of the visible top-level windows opened by `window open`, top first.
    std::vector<std::string> TestWindowTitles();
    // The stand-ins' log lines of the test windows.
    std::vector<std::string> WindowMessages();

    // The cells of the shown page of `view` that hold an item (its tile colour at the cell's corner).
    int Tiles(ce::UINT view);
    bool HasTile(ce::UINT view, int cell);

    void WriteExceptions(const std::vector<std::tuple<std::u16string, int, int, int>>& records);
};

} // namespace taskwarden::testing
