/*
 * Shows one folder's entries in a window and keeps that window single. The folder comes from the
 * command line through FolderOf, and LookOf turns it into a title, a heading and one line per
 * entry. A later start writes its command line to the start record and posts a message to the
 * running window, which reads the record back and goes through the same two steps. The record must
 * therefore be written before the message is posted.
 */
#include "device/stock/FileExplorerProgram.h"

#include "device/stock/LauncherPrograms.h"
#include "device/stock/StartRecord.h"
#include "platform/kernel/FileApi.h"
#include "platform/registry/RegistryApi.h"
#include "platform/user/User.h"

namespace travona::stock {

namespace {

constexpr const char16_t* kRecord = u"fexplore";
constexpr const char16_t* kDefaultFolder = u"\\My Documents";
// A second start tells the running copy to show the folder it recorded.
constexpr ce::UINT WM_SHOW_RECORDED_FOLDER = ce::WM_APP + 1;

std::u16string RecordedCommandLine() {
    ce::HKEY key;
    const std::u16string path = StartRecordKey(kRecord);
    if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, path.c_str(), 0, ce::KEY_READ, &key) != ce::ERROR_SUCCESS)
        return {};
    // The size passed to the query leaves out the last unit, so the zeroed buffer stays terminated
    // even when the stored string has no terminator. A failed query or another type gives an empty
    // string, which FolderOf turns into the default folder.
    char16_t text[ce::MAX_PATH + 2] = {};
    ce::DWORD size = sizeof text - sizeof(char16_t);
    ce::DWORD type = 0;
    const bool read = ce::RegQueryValueEx(key, kRecordCommandLineValue, nullptr, &type, reinterpret_cast<ce::BYTE*>(text),
                                          &size) == ce::ERROR_SUCCESS &&
                      type == ce::REG_SZ;
    ce::RegCloseKey(key);
    return read ? std::u16string(text) : std::u16string();
}

} // namespace

FileExplorerProgram::FileExplorerProgram(ce::HINSTANCE instance, const std::u16string& commandLine)
    : SmallProgram(instance, LookOf(FolderOf(commandLine))) {}

std::u16string FileExplorerProgram::FolderOf(const std::u16string& commandLine) {
    std::u16string folder = commandLine;
    const auto first = folder.find_first_not_of(u" \t\"");
    const auto last = folder.find_last_not_of(u" \t\"");
    folder = first == std::u16string::npos ? std::u16string() : folder.substr(first, last - first + 1);
    // Trailing backslashes go so that LookOf can append its own, but a lone "\" stays, since it is
    // the root: "\Temp\" becomes "\Temp".
    while (folder.size() > 1 && folder.back() == u'\\')
        folder.pop_back();
    return folder.empty() ? std::u16string(kDefaultFolder) : folder;
}

SmallProgram::Look FileExplorerProgram::LookOf(const std::u16string& folder) {
    Look look{kExplorerClass, kExplorerTitle, folder, {}};
    // The root already is a backslash, so it is left out here: "\" gives "\*" and "\Temp" gives
    // "\Temp\*".
    const std::u16string pattern = (folder == u"\\" ? std::u16string() : folder) + u"\\*";
    ce::WIN32_FIND_DATA data;
    const ce::HANDLE find = ce::FindFirstFile(pattern.c_str(), &data);
    if (find == ce::INVALID_HANDLE_VALUE) {
        // The search also fails in a folder with no entries, so the attributes tell a missing
        // folder from an empty one.
        look.lines.push_back(ce::GetFileAttributes(folder.c_str()) == ce::INVALID_FILE_ATTRIBUTES
                                 ? u"This folder does not exist."
                                 : u"This folder is empty.");
        return look;
    }
    do {
        const bool isFolder = (data.dwFileAttributes & ce::FILE_ATTRIBUTE_DIRECTORY) != 0;
        look.lines.push_back(std::u16string(isFolder ? u"[" : u"") + data.cFileName + (isFolder ? u"]" : u""));
    } while (ce::FindNextFile(find, &data));
    ce::FindClose(find);
    return look;
}

int FileExplorerProgram::Main(ce::HINSTANCE instance, const std::u16string& commandLine, int) {
    RecordStart(kRecord, commandLine);
    if (const ce::HWND running = BringForward(kExplorerClass)) {
        ce::PostMessage(running, WM_SHOW_RECORDED_FOLDER, 0, 0);
        return 0;
    }
    FileExplorerProgram program(instance, commandLine);
    if (!program.Create())
        return 1;
    return program.Run();
}

bool FileExplorerProgram::OnMessage(ce::UINT message, ce::WPARAM, ce::LPARAM, ce::LRESULT& result) {
    if (message != WM_SHOW_RECORDED_FOLDER)
        return false;
    // The message carries no folder. The record is read when the message is handled, so after two
    // quick starts both messages show the later folder.
    Show(LookOf(FolderOf(RecordedCommandLine())));
    result = 0;
    return true;
}

} // namespace travona::stock
