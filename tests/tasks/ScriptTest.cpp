// The documented scripts: three test windows, the Tasks view, "Close B.A", and only the topmost left;
// the settings sheet editing Home; Screen Capture given a hardware button.

#include "device/console/Console.h"
#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace taskwarden {
namespace {

// The script's output; the test fails when it does not run to its end.
std::string RunDocumentedScript(const travona::testing::TempRoot& root, const std::string& name) {
    std::ifstream script(std::string(TRAVONA_SOURCE_DIR) + "/docs/scripts/" + name);
    EXPECT_TRUE(script) << name;
    std::ostringstream out, err;
    EXPECT_EQ(travona::Console::RunScript(script, root.path(), out, err, {}), 0) << err.str();
    return out.str();
}

TEST(TaskwardenScript, CloseBackgroundLeavesTheFirstWindow) {
    travona::testing::TempRoot root;
    std::ostringstream out;
    out << RunDocumentedScript(root, "taskwarden.txt");
    std::istringstream lines(out.str());
    std::vector<std::string> left;
    for (std::string line; std::getline(lines, line);)
        if (line.ends_with(" window.exe"))
            left.push_back(line.substr(line.find('"')));
    ASSERT_EQ(left.size(), 1u) << out.str();
    EXPECT_TRUE(left[0].starts_with("\"First\" visible")) << left[0];
}

TEST(TaskwardenScript, TheSettingsSheetAddsMovesAndRemovesHomeApplications) {
    travona::testing::TempRoot root;
    const std::string out = RunDocumentedScript(root, "taskwarden-settings.txt");
    std::ifstream file(root.path() / "fs" / "Program Files" / "Travona" / "TaskHomeApp.dat", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str(), "Internet Explorer\x03\\Windows\\iexplore.exe\x03" "0\r\n"
                           "Contacts\x03" "Contact\x03" "2\r\n"
                           "Calendar\x03" "Calendar\x03" "3\r\n"
                           "Tasks\x03Tasks\x03" "4\r\n"
                           "Notes\x03\\Windows\\Notes.exe\x03" "0\r\n"
                           "Long List\x03\\Windows\\Start Menu\\Programs\\Accessories\\Long List.lnk\x03" "0\r\n"
                           "File Explorer\x03\\Windows\\FEXPLORE.exe\x03" "0\r\n");
    // The sheet is gone and Home is shown again.
    EXPECT_EQ(out.find("\"KaloOption\""), std::string::npos) << out;
    EXPECT_NE(out.find("WCE_ContentView \"WCE_ContentView\" visible"), std::string::npos) << out;
}

TEST(TaskwardenScript, AHardwareButtonGivenToScreenCaptureStartsIt) {
    travona::testing::TempRoot root;
    const std::string out = RunDocumentedScript(root, "taskwarden-button.txt");
    EXPECT_NE(out.find("\\Program Files\\Travona\\Snapgrab.exe\n1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("SnapgrabWindow \"Snapgrab\" visible"), std::string::npos) << out;
}

} // namespace
} // namespace taskwarden
