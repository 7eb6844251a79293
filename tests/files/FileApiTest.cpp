/*
 * Exercises the device's file calls against a scratch folder that holds its file system. Tests
 * place files on the host side through root, reach them by device paths such as \Windows\readme,
 * and compare both the result and the last error. Names match whatever their case, which many
 * tests check by spelling a path differently the second time.
 */
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "tests/files/ScratchRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using travona::testing::ScratchRoot;

class FileApiTest : public ::testing::Test {
  protected:
    // Collects names in the order the search returns them. A search that finds nothing gives an
    // empty list and has no handle to close, and its error code is not checked here.
    std::vector<std::u16string> FindAll(const std::u16string& pattern) {
        std::vector<std::u16string> names;
        ce::WIN32_FIND_DATA data;
        const ce::HANDLE find = ce::FindFirstFile(pattern.c_str(), &data);
        if (find == ce::INVALID_HANDLE_VALUE)
            return names;
        do
            names.emplace_back(data.cFileName);
        while (ce::FindNextFile(find, &data));
        // The end of a search is a failure with this code. It is read before FindClose, which
        // could set another one.
        EXPECT_EQ(ce::GetLastError(), ce::ERROR_NO_MORE_FILES);
        EXPECT_TRUE(ce::FindClose(find));
        return names;
    }

    ScratchRoot root;
    ce::Device device{ce::Device::Options{root.path(), ce::ClockMode::Manual, std::nullopt}};
    ce::Device::HostScope scope{device};
};

TEST_F(FileApiTest, AttributesTellFilesFromFolders) {
    root.Put("Windows/shell32.exe", "TRAVONA-IMAGE shell32\r\n");
    EXPECT_EQ(ce::GetFileAttributes(u"\\WINDOWS"), ce::FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(ce::GetFileAttributes(u"\\windows\\SHELL32.EXE"), ce::FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ce::GetFileAttributes(u"\\Windows\\none.exe"), ce::INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_FILE_NOT_FOUND);
    // A missing file in an existing folder and a missing folder have different error codes.
    EXPECT_EQ(ce::GetFileAttributes(u"\\None\\none.exe"), ce::INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_PATH_NOT_FOUND);
}

TEST_F(FileApiTest, FindFirstFileMatchesThePatterns) {
    // Names with mixed case, with no extension and in a subfolder, so that the patterns below have
    // something to get wrong.
    for (const char* name : {"Windows/bright.cpl", "Windows/Power.CPL", "Windows/readme", "Windows/name1.txt",
                             "Windows/name12.txt", "Windows/name.txt", "Windows/Start Menu/Programs/x.lnk"})
        root.Put(name, "x");
    struct Case {
        std::u16string pattern;
        std::vector<std::u16string> names;
    };
    // The expected order ignores case, so Power.CPL follows the names in n. A question mark stands
    // for exactly one character, which leaves out name.txt and name12.txt. The pattern *.* also
    // finds readme, which has no dot. Folders are listed with the files, but what is inside them
    // is not.
    const std::vector<Case> cases = {
        {u"\\Windows\\*.cpl", {u"bright.cpl", u"Power.CPL"}},
        {u"\\windows\\*.CPL", {u"bright.cpl", u"Power.CPL"}},
        {u"\\Windows\\name?.txt", {u"name1.txt"}},
        {u"\\Windows\\*",
         {u"bright.cpl", u"name.txt", u"name1.txt", u"name12.txt", u"Power.CPL", u"readme", u"Start Menu"}},
        {u"\\Windows\\*.*",
         {u"bright.cpl", u"name.txt", u"name1.txt", u"name12.txt", u"Power.CPL", u"readme", u"Start Menu"}},
        {u"\\Windows\\Start Menu\\Programs\\*", {u"x.lnk"}},
        {u"\\Windows\\*.dll", {}},
        {u"\\Nowhere\\*", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindAll(c.pattern), c.names) << std::string(c.pattern.begin(), c.pattern.end());

    ce::WIN32_FIND_DATA data;
    // Called directly because FindAll drops the reason why nothing was found.
    EXPECT_EQ(ce::FindFirstFile(u"\\Windows\\*.dll", &data), ce::INVALID_HANDLE_VALUE);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_FILE_NOT_FOUND);
    const ce::HANDLE find = ce::FindFirstFile(u"\\Windows\\Start*", &data);
    ASSERT_NE(find, ce::INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, ce::FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(ce::FindClose(find));
    // A closed search handle is refused with an error of its own, distinct from the one for a
    // finished search.
    EXPECT_FALSE(ce::FindNextFile(find, &data));
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_INVALID_HANDLE);
}

TEST_F(FileApiTest, WriteToATemporaryNameThenRename) {
    root.Put("Program Files/Travona/TaskHomeApp.dat", "old");
    const ce::HANDLE file = ce::CreateFile(u"\\Program Files\\Travona\\TaskHomeApp.tmp", ce::GENERIC_WRITE, 0,
                                           nullptr, ce::CREATE_ALWAYS, 0, ce::HANDLE{});
    ASSERT_NE(file, ce::INVALID_HANDLE_VALUE);
    ce::DWORD written = 0;
    ASSERT_TRUE(ce::WriteFile(file, "new", 3, &written, nullptr));
    EXPECT_EQ(written, 3u);
    // Closed before the moves, so that the new bytes are in the file and no open handle stands in
    // the way.
    ASSERT_TRUE(ce::CloseHandle(file));

    // A plain move does not replace an existing file, so the old data is still there for the next
    // call.
    EXPECT_FALSE(ce::MoveFile(u"\\Program Files\\Travona\\TaskHomeApp.tmp",
                              u"\\Program Files\\Travona\\TaskHomeApp.dat"));
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_ALREADY_EXISTS);
    // The target is spelled in another case and still replaces the existing file, which can be
    // read under its first spelling.
    ASSERT_TRUE(ce::MoveFileEx(u"\\Program Files\\Travona\\TaskHomeApp.tmp",
                               u"\\PROGRAM FILES\\TRAVONA\\taskhomeapp.dat", ce::MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ScratchRoot::Read(root.files() / "Program Files/Travona/TaskHomeApp.dat"), "new");
    EXPECT_EQ(ce::GetFileAttributes(u"\\Program Files\\Travona\\TaskHomeApp.tmp"),
              ce::INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileApiTest, FileHandlesReadSeekAndReportSizes) {
    // Twelve bytes, the number the sizes and positions below are worked out from.
    root.Put("Contact Image/temp.bmp", "BM0123456789");
    ce::HANDLE file = ce::CreateFile(u"\\Contact Image\\temp.bmp", ce::GENERIC_READ, 0, nullptr,
                                     ce::OPEN_EXISTING, 0, ce::HANDLE{});
    ASSERT_NE(file, ce::INVALID_HANDLE_VALUE);
    // Starts at 1 to show that the call writes the upper half even when it is 0.
    ce::DWORD high = 1;
    EXPECT_EQ(ce::GetFileSize(file, &high), 12u);
    EXPECT_EQ(high, 0u);
    // Four back from the end of 12 is position 8, where "6789" begins.
    EXPECT_EQ(ce::SetFilePointer(file, -4, nullptr, ce::FILE_END), 8u);
    char buffer[16] = {};
    ce::DWORD read = 0;
    // Asks for 16 bytes with 4 left: a short read succeeds and reports what it got.
    ASSERT_TRUE(ce::ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "6789");
    EXPECT_EQ(ce::SetFilePointer(file, -1, nullptr, ce::FILE_BEGIN), ce::INVALID_SET_FILE_POINTER);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(ce::SetFilePointer(file, 0, nullptr, ce::FILE_CURRENT), 12u); // a failed seek does not move
    ce::DWORD written = 0;
    // The handle was opened for reading, so writing is refused.
    EXPECT_FALSE(ce::WriteFile(file, "x", 1, &written, nullptr));
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_ACCESS_DENIED);
    ASSERT_TRUE(ce::CloseHandle(file));
    EXPECT_FALSE(ce::ReadFile(file, buffer, 1, &read, nullptr));
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_INVALID_HANDLE);

    // CREATE_ALWAYS empties the existing file, found here under another spelling, hence the size
    // of 0 below.
    file = ce::CreateFile(u"\\contact image\\TEMP.BMP", ce::GENERIC_WRITE, ce::FILE_SHARE_READ, nullptr,
                          ce::CREATE_ALWAYS, 0, ce::HANDLE{});
    ASSERT_NE(file, ce::INVALID_HANDLE_VALUE);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_ALREADY_EXISTS); // success over an existing file says so
    EXPECT_EQ(ce::GetFileSize(file, nullptr), 0u);
    ce::CloseHandle(file);

    // CREATE_NEW insists on a name not yet taken. Its error code differs from the one
    // CREATE_ALWAYS leaves.
    EXPECT_EQ(ce::CreateFile(u"\\Contact Image\\temp.bmp", ce::GENERIC_WRITE, 0, nullptr, ce::CREATE_NEW, 0,
                             ce::HANDLE{}),
              ce::INVALID_HANDLE_VALUE);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_FILE_EXISTS);
    // A folder cannot be opened as a file, even for reading.
    EXPECT_EQ(
        ce::CreateFile(u"\\Contact Image", ce::GENERIC_READ, 0, nullptr, ce::OPEN_EXISTING, 0, ce::HANDLE{}),
        ce::INVALID_HANDLE_VALUE);
}

TEST_F(FileApiTest, FoldersCopiesAndDeletes) {
    // A trailing backslash is accepted and names the same folder as the next call does.
    EXPECT_TRUE(ce::CreateDirectory(u"\\Program Files\\", nullptr));
    EXPECT_FALSE(ce::CreateDirectory(u"\\PROGRAM FILES", nullptr));
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_ALREADY_EXISTS);
    root.Put("Program Files/a.txt", "a");
    // TRUE asks the copy to fail if the target exists, so the first copy succeeds and the same
    // call repeated does not.
    EXPECT_TRUE(ce::CopyFile(u"\\Program Files\\a.txt", u"\\Program Files\\b.txt", ce::TRUE));
    EXPECT_FALSE(ce::CopyFile(u"\\Program Files\\a.txt", u"\\Program Files\\b.txt", ce::TRUE));
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_FILE_EXISTS);
    // A folder has to be empty before it can be removed; the last call succeeds once both files
    // are deleted.
    EXPECT_FALSE(ce::RemoveDirectory(u"\\Program Files"));
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(ce::DeleteFile(u"\\Program Files\\A.TXT"));
    EXPECT_TRUE(ce::DeleteFile(u"\\Program Files\\b.txt"));
    EXPECT_FALSE(ce::DeleteFile(u"\\Program Files\\b.txt"));
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(ce::RemoveDirectory(u"\\Program Files"));
}

} // namespace
