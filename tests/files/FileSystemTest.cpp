/*
 * Checks the device file system against a real host folder that is built afresh for each fixture
 * test. A test plants host files through ScratchRoot, calls FileSystem with device paths, then
 * looks at the returned host path, the error code or the bytes left on disk. Device names compare
 * without regard to case while the host spelling is kept, so many tests ask in one case and expect
 * the stored one. The expectations about spelling rely on a host file system that tells case
 * apart.
 */
#include "platform/kernel/FileSystem.h"
#include "tests/files/ScratchRoot.h"

#include <gtest/gtest.h>

namespace {

using ce::FileSystem;
using Mode = FileSystem::ResolveMode;
using travona::testing::ScratchRoot;
namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
  protected:
    // The tree is filled after files has been constructed, so a lookup has to read the folder as
    // it is at the time of the call. The two names at the root are UTF-8 bytes on the host and
    // must match UTF-16 device names.
    void SetUp() override {
        root.Put("Program Files/Travona/Skyfetch.exe", "TRAVONA-IMAGE skyfetch\r\n");
        root.Put("Windows/ctlpnl.exe", "TRAVONA-IMAGE ctlpnl\r\n");
        root.Put("\xC3\xA9t\xC3\xA9.txt", "latin");                               // "été.txt"
        root.Put("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "cyrillic"); // "Привет"
    }

    fs::path Host(const std::string& relative) const { return root.files() / relative; }

    // Declared before files because members are initialised in declaration order and files takes
    // its folder from root. Swapping the two would read root before it exists.
    ScratchRoot root;
    FileSystem files{root.files()};
};

TEST_F(FileSystemTest, NamesCompareWithoutCaseAtEveryLevel) {
    struct Case {
        std::u16string path;
        std::string host;
    };
    const Case cases[] = {
        {u"\\PROGRAM FILES\\travona\\SKYFETCH.EXE", "Program Files/Travona/Skyfetch.exe"},
        {u"/program files/TRAVONA/skyfetch.exe", "Program Files/Travona/Skyfetch.exe"},
        {u"Windows\\CTLPNL.EXE", "Windows/ctlpnl.exe"}, // no leading separator: still from the root
        {u"\\\\Windows\\\\ctlpnl.exe", "Windows/ctlpnl.exe"},
        {u"\\\u00C9T\u00C9.TXT", "\xC3\xA9t\xC3\xA9.txt"},
        {u"\\\u043f\u0420\u0418\u0432\u0415\u0442", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {u"\\", ""},
    };
    // The bare separator stands for the root folder itself. It is compared with root.files()
    // directly, because appending an empty path would add a trailing separator and the two paths
    // would no longer be equal.
    for (const auto& c : cases) {
        const auto host = files.Resolve(c.path, Mode::MustExist);
        ASSERT_TRUE(host) << c.host;
        EXPECT_EQ(*host, c.host.empty() ? root.files() : Host(c.host));
    }
}

// Climbing above the root is refused at the step where it happens, not judged by where the path
// ends up.
TEST_F(FileSystemTest, DotDotStaysInsideTheRoot) {
    ce::DWORD error = 0;
    // The first dot-dot returns to the root and the second would leave it. The next part, fs, is
    // the host name of the root folder, so a walk that allowed the climb would come back in and
    // find an existing file.
    EXPECT_FALSE(files.Resolve(u"\\Windows\\..\\..\\fs\\Windows\\ctlpnl.exe", Mode::MustExist, &error));
    EXPECT_EQ(error, ce::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(files.Resolve(u"..\\x.txt", Mode::MayCreate, &error));
    EXPECT_FALSE(files.Resolve(u"\\..", Mode::MustExist));

    // Here the dot-dot only goes from Windows back to the root, and the single dot stays in place,
    // so the path resolves normally.
    const auto inside =
        files.Resolve(u"\\Windows\\..\\Program Files\\.\\Travona\\Skyfetch.exe", Mode::MustExist);
    ASSERT_TRUE(inside);
    EXPECT_EQ(*inside, Host("Program Files/Travona/Skyfetch.exe"));
}

// A link inside the tree is refused both as a folder on the way and as the last name, whatever the
// operation.
TEST_F(FileSystemTest, SymbolicLinksAreNeverFollowed) {
    // This folder lies beside the device's root folder, not in it, so reaching it through a link
    // would be an escape.
    const fs::path outside = root.path() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "host secret";
    fs::create_directory_symlink(outside, Host("Windows/link"));
    fs::create_symlink(outside / "secret.txt", Host("Windows/secret.txt"));

    ce::DWORD error = 0;
    EXPECT_FALSE(files.Resolve(u"\\Windows\\link\\secret.txt", Mode::MustExist, &error));
    EXPECT_EQ(error, ce::ERROR_ACCESS_DENIED);
    // The link is asked for in another case and with a name that may be created, so the refusal
    // must hold after the caseless match and in the creating mode too.
    EXPECT_FALSE(files.Resolve(u"\\Windows\\LINK\\new.txt", Mode::MayCreate));
    EXPECT_FALSE(files.Resolve(u"\\Windows\\secret.txt", Mode::MustExist));
    EXPECT_FALSE(files.Open(u"\\Windows\\secret.txt", {}, error));
    EXPECT_NE(files.DeleteFile(u"\\Windows\\secret.txt"), ce::ERROR_SUCCESS);
    // Replacing must not write through the link either. The read below proves that the target
    // outside still has its first contents.
    EXPECT_NE(files.Copy(u"\\Windows\\ctlpnl.exe", u"\\Windows\\secret.txt", FileSystem::Replace::Yes),
              ce::ERROR_SUCCESS);
    EXPECT_EQ(ScratchRoot::Read(outside / "secret.txt"), "host secret");

    // A listing leaves out the file link and the folder link, so of the three entries in the
    // folder just one is found.
    std::vector<FileSystem::Entry> found;
    ASSERT_EQ(files.Find(u"\\Windows\\*", found), ce::ERROR_SUCCESS);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, u"ctlpnl.exe");
}

// In the creating mode, names that exist come back in their stored spelling, and a last name that
// is new keeps the spelling asked for.
TEST_F(FileSystemTest, CreationKeepsTheNewNameAndReusesAnExistingOne) {
    auto host = files.Resolve(u"\\program files\\TRAVONA\\New Name.TXT", Mode::MayCreate);
    ASSERT_TRUE(host);
    EXPECT_EQ(*host, Host("Program Files/Travona/New Name.TXT"));

    host = files.Resolve(u"\\PROGRAM FILES\\TRAVONA\\skyfetch.EXE", Mode::MayCreate);
    ASSERT_TRUE(host);
    EXPECT_EQ(*host, Host("Program Files/Travona/Skyfetch.exe"));

    // The codes tell the cases apart: a missing folder on the way, or a file used as a folder, is
    // a path error, a wildcard in a new name is a name error, and a missing last name is a file
    // error.
    ce::DWORD error = 0;
    EXPECT_FALSE(files.Resolve(u"\\Missing\\file.txt", Mode::MayCreate, &error));
    EXPECT_EQ(error, ce::ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(files.Resolve(u"\\Windows\\ctlpnl.exe\\below", Mode::MayCreate, &error));
    EXPECT_EQ(error, ce::ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(files.Resolve(u"\\Windows\\a*b.txt", Mode::MayCreate, &error));
    EXPECT_EQ(error, ce::ERROR_INVALID_NAME);
    EXPECT_FALSE(files.Resolve(u"\\Windows\\nope.txt", Mode::MustExist, &error));
    EXPECT_EQ(error, ce::ERROR_FILE_NOT_FOUND);
}

// The way back gives the stored spelling, not the one first asked for. The root maps to a lone
// separator, and a host path outside the root, here the settings file beside it, maps to an empty
// string.
TEST_F(FileSystemTest, DevicePathOfUndoesResolve) {
    const auto host = files.Resolve(u"\\PROGRAM FILES\\TRAVONA\\SKYFETCH.EXE", Mode::MustExist);
    ASSERT_TRUE(host);
    EXPECT_EQ(files.DevicePathOf(*host), u"\\Program Files\\Travona\\Skyfetch.exe");
    EXPECT_EQ(files.DevicePathOf(root.files()), u"\\");
    EXPECT_EQ(files.DevicePathOf(root.path() / "device.ini"), u"");
}

// Matching needs no files, so this runs without the fixture. A question mark takes exactly one
// character: name?.txt matches name1.txt but neither name.txt nor name12.txt. A pattern ending in
// a dot matches only names that have no dot, and a star may match nothing.
TEST(FilePattern, MatchesAsThePhoneDoes) {
    struct Case {
        std::u16string_view pattern;
        std::u16string_view name;
        bool matches;
    };
    const Case cases[] = {
        {u"*", u"README", true},
        {u"*.*", u"README", true}, // a name without a dot still matches
        {u"*.*", u"a.b.c", true},
        {u"*.cpl", u"Bright.CPL", true},
        {u"*.cpl", u"cpl", false},
        {u"*.cpl", u"x.cplx", false},
        {u"*.cpl", u"x.cpl.bak", false},
        {u"name?.txt", u"name1.txt", true},
        {u"NAME?.TXT", u"name1.txt", true},
        {u"name?.txt", u"name.txt", false},
        {u"name?.txt", u"name12.txt", false},
        {u"*.", u"README", true},
        {u"*.", u"a.b", false},
        {u"a*b*c", u"aXXbYYc", true},
        {u"a*b*c", u"aXXbYY", false},
        {u"Skyfetch.exe", u"SKYFETCH.EXE", true},
        {u"\u00E9*", u"\u00C9t\u00E9", true},
    };
    // The strings are narrowed unit by unit just for the failure message; the comparison itself
    // uses the UTF-16 text.
    for (const auto& c : cases)
        EXPECT_EQ(FileSystem::MatchPattern(c.pattern, c.name), c.matches)
            << std::string(c.pattern.begin(), c.pattern.end()) << " / "
            << std::string(c.name.begin(), c.name.end());
}

// The order ignores case: by plain character codes Start Menu would come before b.cpl, yet it is
// expected last. The exact list also shows that no dot or dot-dot entry is returned.
TEST_F(FileSystemTest, FindListsMatchesSortedWithoutDotEntries) {
    root.Put("Windows/b.cpl", "bb");
    root.Put("Windows/A.CPL", "a");
    root.Put("Windows/notes", "");
    fs::create_directories(Host("Windows/Start Menu"));

    std::vector<FileSystem::Entry> found;
    ASSERT_EQ(files.Find(u"\\WINDOWS\\*.cpl", found), ce::ERROR_SUCCESS);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, u"A.CPL");
    EXPECT_EQ(found[1].name, u"b.cpl");
    EXPECT_EQ(found[1].size, 2u);
    EXPECT_EQ(found[1].attributes, ce::FILE_ATTRIBUTE_NORMAL);

    // The same vector is passed again while it still holds two entries, and exactly five are
    // expected, so Find must replace the old contents and not add to them.
    ASSERT_EQ(files.Find(u"\\Windows\\*.*", found), ce::ERROR_SUCCESS);
    std::vector<std::u16string> names;
    for (const auto& e : found)
        names.push_back(e.name);
    EXPECT_EQ(names,
              (std::vector<std::u16string>{u"A.CPL", u"b.cpl", u"ctlpnl.exe", u"notes", u"Start Menu"}));
    EXPECT_EQ(found.back().attributes, ce::FILE_ATTRIBUTE_DIRECTORY);

    // A folder that exists but has no match gives the file error; a folder that does not exist
    // gives the path error.
    EXPECT_EQ(files.Find(u"\\Windows\\*.dll", found), ce::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(files.Find(u"\\Nowhere\\*", found), ce::ERROR_PATH_NOT_FOUND);
}

// Whether a target exists is decided without case, so DATA.DAT collides with data.dat.
TEST_F(FileSystemTest, MoveReplacesOnlyWhenAsked) {
    root.Put("My Documents/data.dat", "old");
    root.Put("My Documents/data.tmp", "new");

    EXPECT_EQ(files.Move(u"\\My Documents\\data.tmp", u"\\My Documents\\DATA.DAT", FileSystem::Replace::No),
              ce::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ScratchRoot::Read(Host("My Documents/data.dat")), "old");

    // The replaced file keeps its stored spelling data.dat although the target was written in
    // capitals, and the source name is gone.
    EXPECT_EQ(files.Move(u"\\My Documents\\data.tmp", u"\\My Documents\\DATA.DAT", FileSystem::Replace::Yes),
              ce::ERROR_SUCCESS);
    EXPECT_EQ(ScratchRoot::Read(Host("My Documents/data.dat")), "new");
    EXPECT_FALSE(fs::exists(Host("My Documents/data.tmp")));

    // A rename that only changes the letter case is a rename, not a collision.
    EXPECT_EQ(files.Move(u"\\My Documents\\data.dat", u"\\My Documents\\Data.dat", FileSystem::Replace::No),
              ce::ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(Host("My Documents/Data.dat")));
    EXPECT_FALSE(fs::exists(Host("My Documents/data.dat")));

    // Permission to replace covers files only: a folder as the target is refused.
    EXPECT_EQ(files.Move(u"\\My Documents\\Data.dat", u"\\Windows", FileSystem::Replace::Yes),
              ce::ERROR_ACCESS_DENIED);
    EXPECT_EQ(files.Move(u"\\My Documents\\gone.dat", u"\\x.dat", FileSystem::Replace::Yes),
              ce::ERROR_FILE_NOT_FOUND);
}

// The two spellings name one file. Opening it for writing as the target would empty it before it
// was read, so the copy is refused even with replacing allowed, and the contents are checked
// afterwards.
TEST_F(FileSystemTest, CopyOntoItselfKeepsTheFile) {
    EXPECT_EQ(files.Copy(u"\\Windows\\ctlpnl.exe", u"\\WINDOWS\\CTLPNL.EXE", FileSystem::Replace::Yes),
              ce::ERROR_SHARING_VIOLATION);
    EXPECT_EQ(ScratchRoot::Read(Host("Windows/ctlpnl.exe")), "TRAVONA-IMAGE ctlpnl\r\n");

    EXPECT_EQ(files.Copy(u"\\Windows\\ctlpnl.exe", u"\\copy.exe", FileSystem::Replace::No),
              ce::ERROR_SUCCESS);
    // Copy reports an existing target with a different code from Move, which answers
    // ERROR_ALREADY_EXISTS in the same situation.
    EXPECT_EQ(files.Copy(u"\\Windows\\ctlpnl.exe", u"\\copy.exe", FileSystem::Replace::No),
              ce::ERROR_FILE_EXISTS);
    EXPECT_EQ(ScratchRoot::Read(Host("copy.exe")), "TRAVONA-IMAGE ctlpnl\r\n");
}

// Making a folder needs its parent to exist, and removing one needs it to be empty. A name
// differing only in case counts as taken, and DeleteFile refuses a folder.
TEST_F(FileSystemTest, FoldersAreMadeAndRemovedOneLevelAtATime) {
    EXPECT_EQ(files.CreateDirectory(u"\\A\\B"), ce::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(files.CreateDirectory(u"\\A"), ce::ERROR_SUCCESS);
    EXPECT_EQ(files.CreateDirectory(u"\\a"), ce::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(files.CreateDirectory(u"\\a\\B"), ce::ERROR_SUCCESS);
    EXPECT_EQ(files.RemoveDirectory(u"\\A"), ce::ERROR_DIR_NOT_EMPTY);
    EXPECT_EQ(files.DeleteFile(u"\\A\\B"), ce::ERROR_ACCESS_DENIED);
    EXPECT_EQ(files.RemoveDirectory(u"\\A\\B"), ce::ERROR_SUCCESS);
    EXPECT_EQ(files.RemoveDirectory(u"\\A"), ce::ERROR_SUCCESS);
    // The root still has files in it here, yet the answer is access denied and not the code for a
    // folder that is not empty.
    EXPECT_EQ(files.RemoveDirectory(u"\\"), ce::ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::is_directory(root.files()));
}

} // namespace
