/*
 * Checks how a device root is first filled and filled again, and how its settings file is read.
 * Tests run Provision on a scratch root, once or repeatedly, and compare the resulting host files
 * byte for byte. Between runs they change files to show which ones a second or forced run may
 * touch. Files of the device live under the root's file system folder, while device.ini and
 * registry.db lie beside it, so the tests read those through root.path().
 */
#include "device/Provisioning.h"
#include "platform/kernel/DeviceSettingsFile.h"
#include "tests/files/ScratchRoot.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using travona::testing::ScratchRoot;
namespace fs = std::filesystem;

class ProvisioningTest : public ::testing::Test {
  protected:
    // Builds fresh options for each call, so a forced run or a screen size does not carry over to
    // the next one. With no arguments it is the plain run that keeps what it finds.
    void Provision(bool force = false, std::optional<std::pair<int, int>> screen = std::nullopt) {
        travona::ProvisionOptions options;
        options.force = force;
        options.screen = screen;
        travona::Provision(root.path(), options);
    }
    std::string Read(const std::string& relative) const { return ScratchRoot::Read(root.files() / relative); }

    ScratchRoot root;
};

TEST_F(ProvisioningTest, MakesTheStockFoldersProgramsAndSettings) {
    Provision();
    for (const char* folder : {"Windows/StartUp", "Windows/Start Menu/Programs", "My Documents",
                               "Program Files/Travona/interfaces", "Program Files/Travona/weather",
                               "Program Files/Travona/profiles", "Program Files/Travona/Sound",
                               "Program Files/Travona/Contact Image"})
        EXPECT_TRUE(fs::is_directory(root.files() / folder)) << folder;
    EXPECT_EQ(Read("Program Files/Travona/Lockveil.exe"), "TRAVONA-IMAGE lockveil\r\n");
    EXPECT_EQ(Read("Program Files/Travona/Swipedeck.exe"), "TRAVONA-IMAGE swipedeck\r\n");
    EXPECT_EQ(Read("Windows/shell32.exe"), "TRAVONA-IMAGE shell32\r\n");
    EXPECT_EQ(Read("Windows/ctlpnl.exe"), "TRAVONA-IMAGE ctlpnl\r\n");
    EXPECT_EQ(Read("Windows/phone.dll"), "TRAVONA-IMAGE phone\r\n");
    // The number before the hash is the length of the quoted command, quotes included: the path
    // has 37 characters, and the two quotes make 39. A renamed program needs a new number.
    EXPECT_EQ(Read("Windows/Start Menu/Programs/Taskwarden.lnk"), "39#\"\\Program Files\\Travona\\Taskwarden.exe\"\r\n");
    EXPECT_EQ(Read("Windows/shellres.dll"), "TRAVONA-IMAGE shellres\r\n");
    // Adding or removing a stock program means changing this count as well.
    EXPECT_EQ(travona::StockPrograms().size(), 30u);
    EXPECT_EQ(ScratchRoot::Read(root.path() / "device.ini"), "screen=240x320\ncodepage=1252\n");
}

// Three kinds of file are told apart: stock images, which force restores, files the user or a
// program added, and the registry database, which both runs leave alone.
TEST_F(ProvisioningTest, AgainKeepsUserFilesAndForceRestoresOnlyStockOnes) {
    Provision();
    root.Put("My Documents/notes.txt", "mine");
    root.Put("Program Files/Travona/TaskHomeApp.dat", "home");
    // The stream is a temporary that closes at the end of the statement, so the damaged image is
    // on disk before the next run.
    std::ofstream(root.files() / "Program Files/Travona/Skyfetch.exe", std::ios::trunc) << "garbage";
    std::ofstream(root.path() / "registry.db") << "database";

    // Without force even a damaged stock file stays as it is, because a file that exists is not
    // rewritten.
    Provision();
    EXPECT_EQ(Read("Program Files/Travona/Skyfetch.exe"), "garbage");
    EXPECT_EQ(Read("My Documents/notes.txt"), "mine");

    Provision(/*force=*/true);
    EXPECT_EQ(Read("Program Files/Travona/Skyfetch.exe"), "TRAVONA-IMAGE skyfetch\r\n");
    EXPECT_EQ(Read("My Documents/notes.txt"), "mine");
    EXPECT_EQ(Read("Program Files/Travona/TaskHomeApp.dat"), "home");
    EXPECT_EQ(ScratchRoot::Read(root.path() / "registry.db"), "database");
}

// On a host that tells case apart, a second Program Files folder would leave two host folders for
// one device name. The existing spelling must therefore be used at both levels.
TEST_F(ProvisioningTest, FoldersOfAnotherCaseAreReused) {
    fs::create_directories(root.files() / "PROGRAM FILES/travona");
    Provision();
    EXPECT_EQ(Read("PROGRAM FILES/travona/Taskwarden.exe"), "TRAVONA-IMAGE taskwarden\r\n");
    EXPECT_FALSE(fs::exists(root.files() / "Program Files"));
}

// A screen size given without force still changes an existing settings file, but only its screen
// line. The comment, the other code page and the unknown skin line stay in their places.
TEST_F(ProvisioningTest, ScreenOptionRewritesTheSettingsAndKeepsOtherLines) {
    std::ofstream(root.path() / "device.ini") << "# my phone\nscreen=240x320\ncodepage=1251\nskin=dark\n";
    Provision(false, std::pair{480, 640});
    EXPECT_EQ(ScratchRoot::Read(root.path() / "device.ini"),
              "# my phone\nscreen=480x640\ncodepage=1251\nskin=dark\n");
    const ce::DeviceSettings settings = ce::LoadDeviceSettings(root.path());
    EXPECT_EQ(settings.screen_width, 480);
    EXPECT_EQ(settings.screen_height, 640);
    EXPECT_EQ(settings.code_page, 1251u);

    // A width of zero is rejected with an exception and not written to the file.
    EXPECT_THROW(Provision(false, std::pair{0, 320}), std::runtime_error);
}

// The start-up link follows the same length rule: a path of 36 characters and two quotes give 38.
TEST_F(ProvisioningTest, SwipedeckStartsAtBootAndItsSettingsAreTheUsers) {
    Provision();
    EXPECT_EQ(Read("Windows/StartUp/Swipedeck.lnk"), "38#\"\\Program Files\\Travona\\Swipedeck.exe\"\r\n");
    EXPECT_EQ(Read("Program Files/Travona/Taskflip.EXE"), "TRAVONA-IMAGE taskflip\r\n");
    EXPECT_EQ(Read("Windows/LongList.exe"), "TRAVONA-IMAGE longlist\r\n");
    const std::string example = Read("Program Files/Travona/Slidewise.Cfg");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the section line.
    EXPECT_EQ(example.rfind("[Slidewise]\r\n", 0), 0u);
    // The example names no program: every line but the section is a comment.
    EXPECT_EQ(example.find("\nAPP"), std::string::npos);
    EXPECT_EQ(example.find("\nONLY"), std::string::npos);

    // Force treats this file differently from the stock images: once it exists, the user's
    // contents survive.
    root.Put("Program Files/Travona/Slidewise.Cfg", "ONLY TRUE\r\nAPP Notes.exe\r\n");
    Provision(/*force=*/true);
    EXPECT_EQ(Read("Program Files/Travona/Slidewise.Cfg"), "ONLY TRUE\r\nAPP Notes.exe\r\n");
}

// A bad value falls back to the default of 240 by 320 or code page 1252 without failing the load.
// Blanks around the equals sign, carriage returns and the case of keys are tolerated. A missing
// height, a negative or far too large width, and code pages such as 0 or 424242 count as
// malformed.
TEST(DeviceSettingsFile, MalformedValuesKeepTheirDefaults) {
    ScratchRoot root;
    struct Case {
        std::string text;
        int width;
        int height;
        ce::UINT codePage;
    };
    const Case cases[] = {
        {"", 240, 320, 1252},
        {"screen = 320x240 \r\ncodepage= 1251\r\n", 320, 240, 1251},
        {"SCREEN=640X480\n", 640, 480, 1252},
        {"screen=240x\ncodepage=abc\n", 240, 320, 1252},
        {"screen=99999x320\ncodepage=0\n", 240, 320, 1252},
        {"screen=-240x320\ncodepage=424242\n", 240, 320, 1252},
        {"screen=200x200\nscreen=480x800\n", 480, 800, 1252}, // the last line wins
    };
    for (const auto& c : cases) {
        // The temporary stream closes here, which flushes the text before the settings are loaded
        // on the next line. Truncating keeps the previous case out of this one.
        std::ofstream(root.path() / "device.ini", std::ios::trunc) << c.text;
        const ce::DeviceSettings s = ce::LoadDeviceSettings(root.path());
        EXPECT_EQ(s.screen_width, c.width) << c.text;
        EXPECT_EQ(s.screen_height, c.height) << c.text;
        EXPECT_EQ(s.code_page, c.codePage) << c.text;
    }
}

} // namespace
