// Where the chooser and the folder dialog put their controls on each kind of screen.

#include "tests/tasks/ChooserFixture.h"

#include "tasks/TaskwardenIds.h"

#include "platform/user/User.h"

namespace taskwarden::testing {
namespace {

struct LayoutCase {
    int width;
    int height;
    ce::RECT dialog;  // screen coordinates
    ce::RECT label;   // client coordinates of the dialog, from here on
    ce::RECT content; // the list, and the tree in the same place
    ce::RECT folderTree;
};

// The main window's place, and in units L + 2, 33, L + 122, 49 for the label and L + 1, 32 + c,
// R - 1, B - 2T - 1 for the list and tree (c = 20, 26 on large squares); every unit doubled on the
// 480- and 640-high screens.
const LayoutCase kLayouts[] = {
    {240, 320, {0, 26, 240, 320}, {2, 33, 122, 49}, {1, 52, 239, 267}, {1, 30, 239, 267}},
    {480, 640, {0, 52, 480, 640}, {4, 66, 244, 98}, {2, 104, 478, 534}, {2, 60, 478, 534}},
    {320, 240, {0, 26, 320, 240}, {2, 33, 122, 49}, {1, 52, 319, 187}, {1, 30, 319, 187}},
    {320, 320, {0, 35, 320, 320}, {2, 33, 122, 49}, {1, 58, 319, 249}, {1, 30, 319, 249}},
};

class ChooserLayoutTest : public ChooserFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    std::pair<int, int> Screen() const override { return {GetParam().width, GetParam().height}; }

    ce::RECT ClientRect(int id) {
        const ce::HWND dialog = Dialog();
        const ce::RECT r = ScreenRect(Control(id));
        ce::Device::HostScope scope(device());
        ce::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ce::MapWindowPoints(ce::HWND{}, dialog, corners, 2);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
};

void ExpectRect(const ce::RECT& actual, const ce::RECT& expected, const char* what) {
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

TEST_P(ChooserLayoutTest, ControlsSitAtTheLayoutsPlaces) {
    const LayoutCase& c = GetParam();
    StartProbe();
    LetFill();
    ExpectRect(ScreenRect(Dialog()), c.dialog, "dialog");
    ExpectRect(ClientRect(IDC_TYPE_LABEL), c.label, "label");
    ExpectRect(ClientRect(IDC_ITEM_LIST), c.content, "list");
    ExpectRect(ClientRect(IDC_FOLDER_TREE), c.content, "tree");
    const ce::RECT combo = ClientRect(IDC_TYPE_COMBO);
    const int s = c.height == 480 || c.height == 640 ? 2 : 1;
    EXPECT_EQ(combo.left, 120 * s);
    EXPECT_EQ(combo.top, 30 * s);
    EXPECT_EQ(combo.right, c.dialog.right - s);
    PressCancel();

    StartProbe(u"folder *.exe");
    ExpectRect(ScreenRect(Dialog()), c.dialog, "folder dialog");
    ExpectRect(ClientRect(IDC_FOLDER_TREE), c.folderTree, "folder tree");
}

INSTANTIATE_TEST_SUITE_P(Screens, ChooserLayoutTest, ::testing::ValuesIn(kLayouts), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

} // namespace
} // namespace taskwarden::testing

namespace taskwarden::testing {
namespace {

class ChooserRotation : public ChooserFixture {};

TEST_F(ChooserRotation, TurningThePhonePlacesEverythingAgain) {
    StartProbe();
    LetFill();
    Console("rotate 320x240");
    Idle();
    const ce::RECT dialog = ScreenRect(Dialog());
    EXPECT_EQ(dialog.right, 320);
    EXPECT_EQ(dialog.bottom, 240);
    const ce::RECT list = ScreenRect(Control(IDC_ITEM_LIST));
    EXPECT_EQ(list.right - dialog.left, 319);
    EXPECT_EQ(list.bottom - dialog.top, 187);
    // The column follows the list's new width: a row's text is no longer cut at the old edge.
    EXPECT_EQ(Shot().pixel(300, RowCentre(0).y), ce::RGB(116, 108, 116));
}

} // namespace
} // namespace taskwarden::testing
