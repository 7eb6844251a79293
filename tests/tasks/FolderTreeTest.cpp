// The folder tree as the folder dialog and the chooser's Files show it: branches read once, the
// filter's letter rule for files and for opening marks, and folders that change under an open tree.

#include "tests/tasks/ChooserFixture.h"

#include "tasks/FolderDialog.h"
#include "tasks/TaskwardenIds.h"

#include "platform/user/UserExtras.h"

namespace taskwarden::testing {
namespace {

class FolderTree : public ChooserFixture {
protected:
    void SetUp() override {
        ChooserFixture::SetUp();
        // A folder of the tests' own at the top of the file system, sorted after "My Documents".
        for (const char16_t* file : {u"\\Pick\\b.TXT", u"\\Pick\\A.exe", u"\\Pick\\c.ex", u"\\Pick\\d.xe",
                                     u"\\Pick\\noext", u"\\Pick\\Sub\\x.exe"})
            MakeFile(file);
    }
};

TEST_F(FolderTree, TheFolderDialogShowsFoldersOnlyAndReturnsTheOneChosen) {
    StartProbe(u"folder *.exe");
    ASSERT_TRUE(Dialog());
    const ce::HTREEITEM root = TreeChild({}, u"\\");
    ASSERT_TRUE(root);
    EXPECT_TRUE(Expanded(root)) << "the root opens at once";
    const ce::HTREEITEM pick = OpenPath({u"Pick"});
    ASSERT_TRUE(pick);
    EXPECT_EQ(TreeTexts(pick), std::vector<std::u16string>{u"Sub"}) << "no files in the folder dialog";
    TapText(TreeChild(pick, u"Sub"));
    PressDone();
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(Log().dialogResult, kFolderChosen);
    EXPECT_EQ(Log().folderChosen, u"\\Pick\\Sub");
}

TEST_F(FolderTree, TheDirectionKeysMoveInTheTreeAtOnce) {
    StartProbe(u"folder *.exe");
    for (const char* key : {"key 0x28", "key 0x28"}) {
        Console(key);
        Idle();
    }
    PressDone();
    EXPECT_EQ(Log().folderChosen, u"\\My Documents") << "down twice: the root, then its first folder";
}

TEST_F(FolderTree, CancelReturnsTwo) {
    StartProbe(u"folder *.exe");
    PressCancel();
    EXPECT_EQ(Log().dialogResult, kFolderCancelled);
}

struct MarkCase {
    const char16_t* folder;
    int mark;
};

TEST_F(FolderTree, OpeningMarksFollowTheFilterAsWritten) {
    // The Screen Capture page's filter: a folder is marked for a sub-folder, or for a file whose
    // lower-cased extension occurs in "*.Folderonly" as written ("only", "older"; not "folder").
    const std::array cases = {
        MarkCase{u"WithSub", 1}, MarkCase{u"WithOnly", 1}, MarkCase{u"WithOlder", 1},
        MarkCase{u"WithFolder", 0}, MarkCase{u"WithText", 0}, MarkCase{u"Empty", 0},
    };
    MakeFile(u"\\Marks\\WithSub\\Inner\\keep");
    MakeFile(u"\\Marks\\WithOnly\\a.ONLY");
    MakeFile(u"\\Marks\\WithOlder\\a.older");
    MakeFile(u"\\Marks\\WithFolder\\a.folder");
    MakeFile(u"\\Marks\\WithText\\a.txt");
    MakeFile(u"\\Marks\\Empty\\");
    StartProbe(u"folder *.Folderonly");
    const ce::HTREEITEM marks = OpenPath({u"Marks"});
    ASSERT_TRUE(marks);
    for (const MarkCase& c : cases) {
        const ce::HTREEITEM item = TreeChild(marks, c.folder);
        ASSERT_TRUE(item) << std::string(c.folder, c.folder + std::char_traits<char16_t>::length(c.folder));
        EXPECT_EQ(TreeItem(item).children, c.mark) << TreeText(item).size();
        EXPECT_EQ(TreeItem(item).data, c.mark ? 0 : 1);
    }
    EXPECT_EQ(TreeTexts(marks), (std::vector<std::u16string>{u"Empty", u"WithFolder", u"WithOlder", u"WithOnly",
                                                              u"WithSub", u"WithText"}));
}

} // namespace
} // namespace taskwarden::testing

namespace taskwarden::testing {
namespace {

class ChooserFiles : public FolderTree {
protected:
    void SetUp() override {
        FolderTree::SetUp();
        SetRegDword(ce::HKEY_CURRENT_USER, kTaskwardenKey, kTypeAddItemValue, 2);
    }
};

TEST_F(ChooserFiles, TheFirstFillShowsEveryFileAndASwitchBackOnlyProgramLetters) {
    StartProbe();
    LetFill();
    ce::HTREEITEM pick = OpenPath({u"Pick"});
    ASSERT_TRUE(pick);
    EXPECT_EQ(TreeTexts(pick), (std::vector<std::u16string>{u"Sub", u"A.exe", u"b.TXT", u"c.ex", u"d.xe", u"noext"}));
    ChooseType(0);
    EXPECT_TRUE(Visible(Control(IDC_ITEM_LIST)));
    ChooseType(2);
    EXPECT_FALSE(Visible(Control(IDC_ITEM_LIST)));
    pick = OpenPath({u"Pick"});
    ASSERT_TRUE(pick);
    // ".exe" takes any extension whose letters occur in it; a name without one is never taken.
    EXPECT_EQ(TreeTexts(pick), (std::vector<std::u16string>{u"Sub", u"A.exe", u"c.ex", u"d.xe"}));
}

TEST_F(ChooserFiles, OnlyAFileCanBeChosen) {
    StartProbe();
    LetFill();
    const ce::HTREEITEM pick = OpenPath({u"Pick"});
    ASSERT_TRUE(pick);
    TapText(TreeChild(pick, u"Sub"));
    PressDone();
    EXPECT_TRUE(Dialog()) << "a folder is no file";
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"Travona: You must select a file!"});
    EXPECT_TRUE(Log().chosen.empty());
    PressDone(); // the box's OK
    TapText(TreeChild(pick, u"c.ex"));
    PressDone();
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(Log().chosen, (std::vector<ChooserResult>{{u"c", u"\\Pick\\c.ex", 0}}));
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, kTaskwardenKey, kTypeAddItemValue), 2u);
}

TEST_F(ChooserFiles, ABranchIsReadOnceAndAFolderGoneOpensEmpty) {
    StartProbe();
    LetFill();
    const ce::HTREEITEM pick = OpenPath({u"Pick"});
    ASSERT_TRUE(pick);
    const ce::HTREEITEM sub = TreeChild(pick, u"Sub");
    // Files made while the tree is open do not show in a branch read before.
    MakeFile(u"\\Pick\\late.exe");
    TapButton(pick);
    EXPECT_FALSE(Expanded(pick));
    TapButton(pick);
    EXPECT_TRUE(Expanded(pick));
    EXPECT_EQ(TreeChild(pick, u"late.exe"), ce::HTREEITEM{});
    // A folder removed after it was listed opens with nothing in it, and the tree goes on working.
    std::filesystem::remove_all(HostPath(u"\\Pick\\Sub"));
    TapButton(sub);
    EXPECT_TRUE(TreeChildren(sub).empty());
    TapText(TreeChild(pick, u"A.exe"));
    PressDone();
    EXPECT_EQ(Log().chosen, (std::vector<ChooserResult>{{u"A", u"\\Pick\\A.exe", 0}}));
}

TEST_F(ChooserFiles, PathsPastThePlatformLimitAreCutAndNotRead) {
    // Five folders of 60 characters: the fifth's path is 306 characters long, past MAX_PATH - 1.
    const std::u16string part(60, u'p');
    std::vector<std::u16string> parts;
    std::u16string path;
    for (int level = 0; level < 5; ++level) {
        parts.push_back(part + static_cast<char16_t>(u'0' + level));
        path += u"\\" + parts.back();
    }
    MakeFile(path + u"\\deep.exe");
    StartProbe();
    LetFill();
    const ce::HTREEITEM fourth = OpenPath({parts.begin(), parts.begin() + 4});
    ASSERT_TRUE(fourth);
    const ce::HTREEITEM fifth = TreeChild(fourth, parts[4]);
    ASSERT_TRUE(fifth);
    TapButton(fifth);
    EXPECT_TRUE(TreeChildren(fifth).empty()) << "a folder whose path the platform cannot hold is not searched";
    // Chosen, it comes back cut to what the platform holds.
    TapText(fifth);
    PressDone();
    ASSERT_EQ(Log().chosen.size(), 1u);
    EXPECT_EQ(Log().chosen[0].target, path.substr(0, 259));
}

} // namespace
} // namespace taskwarden::testing
