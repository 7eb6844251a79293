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
