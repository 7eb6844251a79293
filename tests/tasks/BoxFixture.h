#pragma once
// A phone with Taskwarden's test skin, message-box packs of plain colours (so that the box can be
// read pixel by pixel), and probe programs in Taskwarden's folder that run the skinned box and the
// hard-button dialog as Taskwarden does.

#include "tests/tasks/TaskFixture.h"

#include <string>

namespace taskwarden::testing {

namespace box {
// The pictures of the box pack, low-resolution (scale 1) and high-resolution (scale 2) colours.
inline constexpr ce::COLORREF kTitle[2] = {ce::RGB(200, 210, 220), ce::RGB(180, 190, 250)};
inline constexpr ce::COLORREF kButton[2] = {ce::RGB(0, 160, 0), ce::RGB(0, 120, 60)};
inline constexpr ce::COLORREF kPressed[2] = {ce::RGB(160, 0, 0), ce::RGB(120, 60, 0)};
inline constexpr ce::COLORREF kClear = ce::RGB(0, 0, 200);
inline constexpr ce::COLORREF kTicked = ce::RGB(200, 200, 0);
// The icon pack's pictures 0, 2, 4, 6 (question or none, information, warning, error).
inline constexpr ce::COLORREF kIcon[4] = {ce::RGB(250, 0, 250), ce::RGB(0, 250, 250), ce::RGB(250, 250, 0),
                                          ce::RGB(250, 120, 0)};
inline constexpr int kTitleHeight = 24;
inline constexpr int kButtonHeight = 20;
} // namespace box

class BoxFixture : public TaskFixture {
protected:
    void SetUp() override;
    void RegisterTestImages(ce::Device& device) override;

    // The skin description with the box's two keys, and both packs; `iconPack` false leaves the icon
    // pack out.
    void WriteBoxSkin(bool iconPack = true);
    void WriteSoundTable(const std::string& text);

    // Runs the skinned box as Taskwarden's callers do; the probe's exit code is the box's result.
    std::shared_ptr<ce::Process> ShowBox(ce::UINT style, const std::string& text, bool option = false);
    // The hard-button dialog for the screen capture program.
    std::shared_ptr<ce::Process> ShowHardButtonDialog();

    ce::HWND BoxWindow();
    ce::HWND HardButtonWindow();
    // The path of the last sound played, from the console's status; empty before the first.
    std::string LastSound();
};

} // namespace taskwarden::testing
