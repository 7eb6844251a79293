#include "device/console/ProgramCommands.h"

#include "device/console/MessageMeaning.h"
#include "device/stock/StandInLog.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileSystem.h"
#include "platform/shell/Shortcut.h"

#include <fstream>
#include <sstream>

namespace travona {

namespace {

using Args = Console::Args;

// Depth 0 of the walk in FindShortcuts.
constexpr std::u16string_view kStartMenu = u"\\Windows\\Start Menu";
// The order here is the order in which the executables are listed after the shortcuts.
constexpr std::u16string_view kProgramFolders[] = {u"\\Program Files\\Travona", u"\\Windows"};
// Folders nest only so deep on a phone; a deeper tree is not walked further.
constexpr int kMaxStartMenuDepth = 8;

// The length check must come first: for a name shorter than the ending the unsigned subtraction
// would wrap and substr would throw. The tail is compared by the file system's own rule for equal
// names.
bool EndsWith(std::u16string_view name, std::u16string_view ending) {
    return name.size() >= ending.size() &&
           ce::FileSystem::NamesEqual(name.substr(name.size() - ending.size()), ending);
}

// Appends to found instead of returning a list, so the recursion fills one vector in walking
// order. A folder that cannot be listed adds nothing and does not end the walk of its siblings.
void FindShortcuts(const ce::FileSystem& files, const std::u16string& folder, int depth,
                   std::vector<std::u16string>& found) {
    std::vector<ce::FileSystem::Entry> entries;
    // The start folder has depth 0, so folders at depths 0 to 8 are listed and one at depth 9 is
    // not.
    if (depth > kMaxStartMenuDepth || files.Find(folder + u"\\*", entries) != ce::ERROR_SUCCESS)
        return;
    for (const auto& entry : entries) {
        const std::u16string path = folder + u"\\" + entry.name;
        // The directory test comes before the ending, so a folder whose name ends in ".lnk" is
        // walked and not taken for a shortcut.
        if (entry.attributes & ce::FILE_ATTRIBUTE_DIRECTORY)
            FindShortcuts(files, path, depth + 1, found);
        else if (EndsWith(entry.name, u".lnk"))
            found.push_back(path);
    }
}

// An executable whose image the device has; a suite program not built yet has its file but no
// image, and would only fail to start.
bool Startable(ce::Device& device, const std::u16string& path) {
    // The trailing blank belongs to the mark: what follows it is the image's name.
    constexpr std::string_view kImageMagic = "TRAVONA-IMAGE ";
    const auto host = device.files().Resolve(path, ce::FileSystem::ResolveMode::MustExist);
    if (!host)
        return false;
    std::ifstream in(*host, std::ios::binary);
    std::string line;
    std::getline(in, line);
    // Trimming takes off the CR of a CR LF line and trailing blanks, which would otherwise become
    // part of the image name. A line with the mark and no name loses the mark's own blank too, so
    // the prefix test below refuses it.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    if (line.rfind(kImageMagic, 0) != 0)
        return false;
    return device.FindImage(ce::Utf8ToWide(line.substr(kImageMagic.size()))) != nullptr;
}

// Joins the words from index from on with single blanks: for start a.exe x y and from 2 it gives
// "x y". With no words left it gives an empty string.
std::string Join(const Args& args, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < args.size(); ++i)
        out += (i > from ? " " : "") + args[i];
    return out;
}

// Gives nothing when the path has no host file; otherwise the parser decides.
std::optional<ce::Shortcut> ReadShortcut(ce::Device& device, const std::u16string& path) {
    const auto host = device.files().Resolve(path, ce::FileSystem::ResolveMode::MustExist);
    if (!host)
        return std::nullopt;
    std::ifstream in(*host, std::ios::binary);
    std::stringstream text;
    // For an empty file this insertion sets the stream's failbit, but str() still gives an empty
    // text to parse.
    text << in.rdbuf();
    return ce::ParseShortcut(text.str());
}

ConsoleResult Start(Console& c, const Args& a) {
    if (a.size() < 2)
        return Fail("start takes a program and its arguments.");
    std::u16string exe = ce::Utf8ToWide(a[1]);
    std::u16string args = ce::Utf8ToWide(Join(a, 2));
    // Only one step is followed: the target replaces exe and is not tested for ".lnk" again.
    if (EndsWith(exe, u".lnk")) {
        // The shortcut is looked up through the phone's ResolveExe, so the file read below is the
        // one that lookup names; an empty path means it found none.
        const std::u16string path = c.phone().ResolveExe(exe);
        if (path.empty())
            return Fail("Cannot start \"" + a[1] + "\": no such shortcut.");
        const auto shortcut = ReadShortcut(c.device(), path);
        if (!shortcut)
            return Fail("Cannot start \"" + a[1] + "\": the shortcut cannot be read.");
        exe = shortcut->target;
        // The shortcut's own arguments come first, then the typed ones: "-a" and "-b" give "-a
        // -b". The blank is added only when both sides have text.
        args = shortcut->arguments + (args.empty() || shortcut->arguments.empty() ? u"" : u" ") + args;
    }
    ce::DWORD error = 0;
    if (!c.phone().Start(exe, args, &error))
        return Fail("Cannot start \"" + a[1] + "\": " +
                    (error == ce::ERROR_FILE_NOT_FOUND ? "no such program." : "not a program image."));
    return Ok();
}

ConsoleResult Programs(Console& c, const Args& a) {
    if (a.size() != 1)
        return Fail("programs takes no arguments.");
    std::string text;
    for (const std::u16string& path : OpenablePrograms(c.device()))
        text += ce::WideToUtf8(path) + "\n";
    return Ok(text);
}

ConsoleResult Messages(Console& c, const Args& a) {
    // A second word other than explain leaves this false and is refused by the next test.
    const bool explain = a.size() == 2 && a[1] == "explain";
    if (a.size() != 1 && !explain)
        return Fail("messages takes nothing, or explain.");
    std::string text;
    for (const auto& line : c.device().service<StandInLog>().Lines()) {
        text += line;
        // A line without a known meaning is printed without a tab, so a tab is added only where a
        // meaning follows.
        if (explain)
            if (const std::string meaning = MessageMeaning(line); !meaning.empty())
                text += "\t" + meaning;
        text += "\n";
    }
    return Ok(text);
}

} // namespace

// The shortcut's own path is listed, not its target's. A program with a shortcut and an executable
// in one of the folders therefore shows twice, under two paths.
std::vector<std::u16string> OpenablePrograms(ce::Device& device) {
    const ce::FileSystem& files = device.files();
    std::vector<std::u16string> shortcuts;
    FindShortcuts(files, std::u16string(kStartMenu), 0, shortcuts);
    std::vector<std::u16string> found;
    for (const std::u16string& path : shortcuts) {
        const auto shortcut = ReadShortcut(device, path);
        if (shortcut && Startable(device, shortcut->target))
            found.push_back(path);
    }
    for (std::u16string_view folder : kProgramFolders) {
        std::vector<ce::FileSystem::Entry> entries;
        // A folder that is missing or has no executables is passed over, and the next one is still
        // searched.
        if (files.Find(std::u16string(folder) + u"\\*.exe", entries) != ce::ERROR_SUCCESS)
            continue;
        for (const auto& entry : entries)
            if (!(entry.attributes & ce::FILE_ATTRIBUTE_DIRECTORY) &&
                Startable(device, std::u16string(folder) + u"\\" + entry.name))
                found.push_back(std::u16string(folder) + u"\\" + entry.name);
    }
    return found;
}

void RegisterProgramCommands(Console& console) {
    console.Register({"start", "start EXE ARGS...\nStarts a program: a device path, or a bare name looked for in "
                               "\\Program Files\\Travona and then \\Windows. A \".lnk\" shortcut starts its target.",
                      Start});
    console.Register({"programs", "programs\nThe programs a user can open: the Start menu's shortcuts at any depth, "
                                  "then the programs of \\Program Files\\Travona and \\Windows. Each is a device "
                                  "path that start takes.",
                      Programs});
    console.Register({"windows", "windows\nThe top-level windows in z-order, their children indented: handle, class, "
                                 "title, shown, screen rectangle, program.",
                      [](Console& c, const Args&) { return Ok(WindowListing(c.device())); }});
    console.Register({"messages", "messages [explain]\nWhat the stand-ins received, oldest first: receiver, message, "
                                  "wParam, lParam; explain adds each one's meaning after a tab.",
                      Messages});
}

} // namespace travona
