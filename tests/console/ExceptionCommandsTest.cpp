// The console's exception list: what `exceptions` prints, that add, flag and remove keep every other
// record as it was, what they refuse, and that Taskwarden's own reader and bulk close act on what they
// wrote.

#include "device/console/Console.h"
#include "tasks/ExceptionList.h"
#include "tasks/TaskCloser.h"
#include "tasks/TaskList.h"
#include "tests/common/DeviceFixture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using travona::ConsoleResult;

constexpr const char16_t* kListPath = u"\\Program Files\\Travona\\Except.data";
// Handed to Taskwarden's reader and bulk close. It must stay the folder of kListPath, or they
// would look at another list than the one the console edits.
constexpr const char16_t* kProgramFolder = u"\\Program Files\\Travona\\";

std::string Int(std::uint32_t value) {
    std::string bytes;
    // Lowest byte first, as the file stores its numbers: 6 becomes 06 00 00 00.
    for (int k = 0; k < 4; ++k)
        bytes += static_cast<char>((value >> (8 * k)) & 0xFF);
    return bytes;
}

// One record's 532 bytes; `tail` lands in the name field after the title's terminator.
std::string Record(const std::u16string& name, std::uint32_t hide, std::uint32_t minimize,
                   std::uint32_t ignore, const std::string& tail = {}) {
    // The name field is 260 UTF-16 units, zero-filled, so a title of up to 259 units is already
    // terminated.
    std::string bytes(520, '\0');
    for (std::size_t u = 0; u < name.size(); ++u) {
        bytes[2 * u] = static_cast<char>(name[u] & 0xFF);
        bytes[2 * u + 1] = static_cast<char>(name[u] >> 8);
    }
    // Overwrites as many bytes as `tail` has, so the field stays 520 long. The two extra bytes
    // step over the terminator: after "Third" the tail starts at byte 12.
    bytes.replace(2 * name.size() + 2, tail.size(), tail);
    return bytes + Int(hide) + Int(minimize) + Int(ignore);
}

// Adds to the fixture what these tests compare: the full result of a command, the raw bytes of the
// list, the files an edit might leave beside it, and the test windows still open. Try keeps one
// console for the whole test.
class ExceptionCommandsTest : public travona::testing::DeviceFixture {
protected:
    ConsoleResult Try(const std::string& line) {
        if (!m_console)
            m_console = std::make_unique<travona::Console>(phone());
        auto words = travona::Console::SplitLine(line);
        EXPECT_TRUE(words) << line;
        // A line that does not split has already failed the expectation; a refused result is
        // returned so that the test goes on without reading words that are not there.
        return words ? m_console->Execute(*words) : ConsoleResult{false, "unsplittable", false};
    }

    std::string ListBytes() { return ReadFile(kListPath); }

    std::vector<std::string> AsideFiles() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(HostPath(u"\\Program Files\\Travona"))) {
            const std::string name = entry.path().filename().string();
            // The dot at the end leaves out Except.data itself and catches only longer names built
            // on it.
            if (name.starts_with("Except.data."))
                names.push_back(name);
        }
        return names;
    }

    // The titles of the visible top-level test windows, top first.
    std::vector<std::string> TestWindowTitles() {
        std::vector<std::string> titles;
        std::istringstream lines(Console("windows"));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t open = line.find('"'), close = line.find('"', open + 1);
            // Indented lines are left out, and the ending picks the windows that `window open`
            // made. The title is what stands between the first two quotes of the line.
            if (!line.starts_with(" ") && line.find(" visible ") != std::string::npos &&
                line.ends_with("window.exe"))
                titles.push_back(line.substr(open + 1, close - open - 1));
        }
        return titles;
    }

private:
    std::unique_ptr<travona::Console> m_console;
};

TEST_F(ExceptionCommandsTest, AddsListInFileOrderWithTheFlagsAsNamed) {
    EXPECT_EQ(Console("exceptions"), "") << "no file lists nothing";
    // Flags may come in any order and case, and twice, but are listed as hide, minimize, ignore:
    // "Ignore mInImIzE" gives 0 1 1. A doubled quote inside quotes stands for one in the title and
    // is doubled again when listed.
    const struct {
        const char* add;
        const char* line;
    } cases[] = {
        {"exceptions add Notes", "\"Notes\" 0 0 0"},
        {"exceptions add Mail HIDE", "\"Mail\" 1 0 0"},
        {"exceptions add \"Pocket Word\" Ignore mInImIzE", "\"Pocket Word\" 0 1 1"},
        {"exceptions add \"Say \"\"hi\"\"\" ignore minimize hide", "\"Say \"\"hi\"\"\" 1 1 1"},
        {"exceptions add Twice hide hide", "\"Twice\" 1 0 0"},
        {"exceptions add Z\u00fcrich minimize", "\"Z\u00fcrich\" 0 1 0"},
    };
    std::string expected;
    int number = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(Console(c.add), "") << c.add;
        expected += std::to_string(++number) + " " + c.line + "\n";
    }
    EXPECT_EQ(Console("exceptions"), expected);
    // The bytes are the format Taskwarden reads: the count and 532 bytes a record, nothing more.
    EXPECT_EQ(ListBytes().size(), 4 + 532 * std::size(cases));
    // The first record is compared whole, with the count of six before it; together with the size,
    // 3196 bytes, this fixes the layout.
    EXPECT_EQ(ListBytes().substr(0, 4 + 532), Int(6) + Record(u"Notes", 0, 0, 0));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(ExceptionCommandsTest, RemovingAndFlaggingKeepEveryOtherRecordByteForByte) {
    // Flag values other than 1 and bytes after a title's end are the file's own; they stay.
    const std::string first = Record(u"First", 7, 0, 0xFFFFFFFF, "\x41\x00\x42");
    const std::string second = Record(u"Second", 1, 1, 1);
    const std::string third = Record(u"Third", 0, 2, 0, "junk");
    WriteFile(kListPath, Int(3) + first + second + third);
    // The listing shows whatever is not zero as 1, here 7, 2 and 0xFFFFFFFF, though the file keeps
    // the numbers themselves.
    EXPECT_EQ(Console("exceptions"), "1 \"First\" 1 0 1\n2 \"Second\" 1 1 1\n3 \"Third\" 0 1 0\n");

    Console("exceptions remove 2");
    // The third record moves up unchanged and the count drops to 2, so Third is number 2 from here
    // on.
    EXPECT_EQ(ListBytes(), Int(2) + first + third);

    Console("exceptions flag 2 hide");
    // `flag` replaces the whole set instead of adding to it: minimize goes from 2 to 0 as hide
    // becomes 1, while the bytes after the title stay.
    EXPECT_EQ(ListBytes(), Int(2) + first + Record(u"Third", 1, 0, 0, "junk"));
    Console("exceptions flag 1");
    EXPECT_EQ(Console("exceptions"), "1 \"First\" 0 0 0\n2 \"Third\" 1 0 0\n");

    // The numbers close up after each removal, so the same command takes both records. A list
    // emptied this way is still a file, of four zero bytes.
    Console("exceptions remove 1");
    Console("exceptions remove 1");
    EXPECT_EQ(ListBytes(), Int(0));
    EXPECT_EQ(Console("exceptions"), "");
}

TEST_F(ExceptionCommandsTest, AShortFileOrWildCountKeepsOnlyItsWholeRecords) {
    const std::string kept = Record(u"Kept", 0, 0, 1);
    // One file claims far more records than it holds, the other breaks off 300 bytes into its
    // second. Both list one record, and adding writes the true count, 2, with the broken piece
    // gone.
    for (const std::string& file : {Int(0x7FFFFFFF) + kept, Int(2) + kept + kept.substr(0, 300)}) {
        WriteFile(kListPath, file);
        EXPECT_EQ(Console("exceptions"), "1 \"Kept\" 0 0 1\n");
        Console("exceptions add New hide");
        EXPECT_EQ(ListBytes(), Int(2) + kept + Record(u"New", 1, 0, 0));
    }
    // Two bytes are too short for a count, and a negative count yields nothing even though a whole
    // record follows it.
    for (const std::string& file : {std::string("\x01\x00", 2), Int(static_cast<std::uint32_t>(-5)) + kept}) {
        WriteFile(kListPath, file);
        EXPECT_EQ(Console("exceptions"), "") << "as Taskwarden, no records";
    }
}

TEST_F(ExceptionCommandsTest, RefusalsSaySoAndLeaveTheFileAsItWas) {
    const std::string file = Int(2) + Record(u"One", 1, 0, 0) + Record(u"Two", 0, 0, 1);
    WriteFile(kListPath, file);
    // The longest title that leaves room for its terminator in the 260 units; the first case adds
    // one letter and is refused.
    const std::string longest(259, 'x');
    const struct {
        std::string line;
        std::string answer;
    } cases[] = {
        {"exceptions add " + longest + "y", "A title holds at most 259 UTF-16 units; this one has 260."},
        {"exceptions add " + std::string(300, 'x'),
         "A title holds at most 259 UTF-16 units; this one has 300."},
        {"exceptions add Mail hidden",
         "An exception's flags are hide, minimize and ignore; \"hidden\" is none of them."},
        {"exceptions add Mail hide close",
         "An exception's flags are hide, minimize and ignore; \"close\" is none of them."},
        {"exceptions add \"\" hide",
         "An exception needs a window title; a record without one matches no window."},
        {"exceptions add \"Two\nlines\"", "An exception's title cannot hold control characters."},
        {"exceptions add",
         "exceptions add takes a window title and any of the flags hide, minimize and ignore."},
        {"exceptions remove 3", "There is no exception 3; the list has 2."},
        {"exceptions remove 0", "There is no exception 0; the list has 2."},
        {"exceptions remove -1", "There is no exception -1; the list has 2."},
        {"exceptions remove one",
         "exceptions remove takes the number of an exception as exceptions lists it."},
        {"exceptions remove 1 2",
         "exceptions remove takes the number of an exception as exceptions lists it."},
        {"exceptions flag 3 hide", "There is no exception 3; the list has 2."},
        {"exceptions flag 1 shown",
         "An exception's flags are hide, minimize and ignore; \"shown\" is none of them."},
        {"exceptions move 1 2",
         "exceptions takes nothing, add TITLE [hide] [minimize] [ignore], flag N [hide] "
         "[minimize] [ignore], or remove N."},
    };
    for (const auto& c : cases) {
        const ConsoleResult result = Try(c.line);
        EXPECT_FALSE(result.ok) << c.line;
        EXPECT_EQ(result.text, c.answer) << c.line;
        // Checked after every refusal, since the later cases rely on the list still having its two
        // records.
        EXPECT_EQ(ListBytes(), file) << c.line;
    }
    // One unit fewer fits, and is read back whole.
    Console("exceptions add " + longest);
    // Skips the lines of the two records already there, so that only the new third one is
    // compared.
    EXPECT_EQ(Console("exceptions").substr(std::string("1 \"One\" 1 0 0\n2 \"Two\" 0 0 1\n").size()),
              "3 \"" + longest + "\" 0 0 0\n");
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(ExceptionCommandsTest, AnUnreadableListIsNeverReplaced) {
    // A folder where the file should be cannot be read as a list, and an edit must not put one there.
    std::filesystem::create_directories(HostPath(kListPath));
    // The refusal must come from failing to read. Taking the list for an empty one would let the
    // edit go on to write a new file.
    const ConsoleResult result = Try("exceptions add Mail hide");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.text, "Except.data cannot be read.");
    EXPECT_TRUE(std::filesystem::is_directory(HostPath(kListPath)));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(ExceptionCommandsTest, TaskwardenHidesAndSparesWhatTheConsoleWrote) {
    // Each window opens above the one before, so from the top they are Gone, Pics, Notes, Mail,
    // Plain, the order in which the checks below expect them.
    for (const char* title : {"Plain", "Mail", "Notes", "Pics", "Gone"})
        Console(std::string("window open Plain ") + title);
    Console("exceptions add Pics hide");
    // Small letters on purpose: the window is called Mail and must still be matched.
    Console("exceptions add mail ignore");
    Console("exceptions add Notes minimize");
    Console("exceptions add Gone hide");
    Console("exceptions add Plain");
    // Taking out one record keeps the later ones' flags: Notes is still spared, Gone no longer hidden.
    Console("exceptions remove 4");

    std::vector<std::u16string> shown;
    {
        // Taskwarden's functions are called here directly, not through a program, within a scope
        // on the device that ends with the block.
        ce::Device::HostScope scope(device());
        const taskwarden::ExceptionList list = taskwarden::ReadExceptionList(kProgramFolder);
        for (const taskwarden::TaskRecord& task : taskwarden::EnumerateTasks(ce::HWND{}))
            if (!taskwarden::HiddenFromTasks(list, task.title))
                shown.push_back(task.title);
    }
    // Gone shows again because record 4, the one removed, was its own. Of the flags only hide
    // keeps a window out of the list, so Notes and Mail stay in.
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Gone", u"Notes", u"Mail", u"Plain"})) << "Pics is hidden";

    {
        ce::Device::HostScope scope(device());
        taskwarden::CloseTasks(ce::HWND{}, kProgramFolder, taskwarden::SpareFirst::No);
    }
    Idle();
    // Each of the three flags spares its window from the bulk close. Plain has a record without
    // flags and closes just as Gone does, which has none.
    EXPECT_EQ(TestWindowTitles(), (std::vector<std::string>{"Pics", "Notes", "Mail"}));
}

} // namespace
