/*
 * Lists and edits Taskwarden's exception file. Every command loads the whole list first; without
 * further words it is printed, otherwise one of add, flag or remove checks its words, changes the
 * list in memory and has the whole file written again. A refused edit returns before the save, so
 * the file is not touched. Listing numbers start at 1 and are positions in the file, so they are
 * valid only until a record is removed. The order of the three flags is shared by the word table,
 * the Flags array and SetFlags, and must change in all of them together.
 */
#include "device/console/ExceptionCommands.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Strings.h"
#include "tasks/DeviceFile.h"
#include "tasks/ExceptionList.h"
#include "tasks/TaskwardenIds.h"
#include "weather/FileHandle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace travona {

namespace {

using taskwarden::ExceptionList;
using taskwarden::ExceptionRecord;

// Taskwarden is installed here and reads the list from its own folder.
constexpr std::u16string_view kTaskwardenFolder = u"\\Program Files\\Travona\\";
constexpr std::u16string_view kAsideSuffix = u".new";
// Units below the space, 0x20, count as control characters; tab, line feed and zero are among
// them.
constexpr char16_t kFirstPrintable = u' ';
constexpr std::size_t kFlagCount = 3;

constexpr const char* kUsage =
    "exceptions takes nothing, add TITLE [hide] [minimize] [ignore], flag N [hide] "
    "[minimize] [ignore], or remove N.";
constexpr const char* kAddUsage =
    "exceptions add takes a window title and any of the flags hide, minimize and ignore.";
constexpr const char* kFlagUsage = "exceptions flag takes the number of an exception as exceptions lists it "
                                   "and any of hide, minimize and ignore.";
constexpr const char* kRemoveUsage =
    "exceptions remove takes the number of an exception as exceptions lists it.";

std::u16string ListPath() {
    return std::u16string(kTaskwardenFolder) + taskwarden::kExceptFile;
}

// The flags in the order the list shows them: hide, minimize only, ignore close all.
struct Flags {
    // set[i] belongs to kFlagWords[i]. All start false, so a flag that is not named is off.
    std::array<bool, kFlagCount> set{};
};

// Folds ASCII letters only, which is enough because the flag words are plain ASCII; other
// characters pass through unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `word` is folded, so `flag` must already be in lower case: "HIDE" matches "hide". The sizes
// are compared first because std::equal reads as many characters of `flag` as `word` has.
bool SameWord(std::string_view word, std::string_view flag) {
    return word.size() == flag.size() &&
           std::equal(word.begin(), word.end(), flag.begin(), [](char a, char b) { return Lower(a) == b; });
}

// The position of a word here is its index in Flags::set, and the entries must be lower case for
// SameWord.
constexpr std::array<std::string_view, kFlagCount> kFlagWords = {"hide", "minimize", "ignore"};

// The flag words from `first` on; the first word that is none of them, when there is one.
std::optional<Flags> ParseFlags(const Console::Args& args, std::size_t first, std::string& unknown) {
    // Words may come in any order, and a repeated one changes nothing: "ignore hide hide" gives
    // {true, false, true}. No words at all give three false flags and no error.
    Flags flags;
    for (std::size_t i = first; i < args.size(); ++i) {
        const auto found = std::find_if(kFlagWords.begin(), kFlagWords.end(),
                                        [&](std::string_view flag) { return SameWord(args[i], flag); });
        if (found == kFlagWords.end()) {
            unknown = args[i];
            return std::nullopt;
        }
        // The distance from the table's start is the flag's index, for example 1 for "minimize".
        flags.set[static_cast<std::size_t>(found - kFlagWords.begin())] = true;
    }
    return flags;
}

ConsoleResult UnknownFlag(const std::string& word) {
    return Fail("An exception's flags are hide, minimize and ignore; \"" + word + "\" is none of them.");
}

// Overwrites all three fields, so flags that were on and are not named go off.
void SetFlags(ExceptionRecord& record, const Flags& flags) {
    record.hide = flags.set[0] ? 1 : 0;
    record.minimizeOnly = flags.set[1] ? 1 : 0;
    record.ignoreCloseAll = flags.set[2] ? 1 : 0;
}

// A title as `windows` shows one: always in quotes, a quote doubled.
std::string QuotedTitle(std::u16string_view title) {
    std::string quoted = "\"";
    for (char c : ce::WideToUtf8(std::u16string(title)))
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A line such as `2 "Say ""Hi""" 1 0 1`. A flag is shown as 1 for any value other than zero, while
// Encode writes the held value back as it is.
std::string Line(std::size_t number, const ExceptionRecord& record) {
    const auto bit = [](std::int32_t flag) { return flag != 0 ? " 1" : " 0"; };
    return std::to_string(number) + " " + QuotedTitle(record.Name()) + bit(record.hide) +
           bit(record.minimizeOnly) + bit(record.ignoreCloseAll) + "\n";
}

// Writes four bytes, lowest first: 258 becomes 02 01 00 00. The conversion to unsigned keeps the
// shifts plain for negative values. The caller must have made room up to at + 4.
void PutInt(std::string& bytes, std::size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<char>((bits >> (8 * k)) & 0xFF);
}

// The file's format, which Taskwarden reads: the count, then every record as it is held, so what a
// record kept after its title's end goes back unchanged.
std::string Encode(const ExceptionList& list) {
    // The full size is set up at once, so everything below writes by offset and nothing is
    // appended. Bytes that no field covers stay zero.
    std::string bytes(taskwarden::kExceptCountBytes + list.size() * taskwarden::kExceptRecordBytes, '\0');
    PutInt(bytes, 0, static_cast<std::int32_t>(list.size()));
    for (std::size_t k = 0; k < list.size(); ++k) {
        // Records follow the count without gaps: record 0 starts right after the count, and record
        // 2 starts two record lengths further on.
        const std::size_t at = taskwarden::kExceptCountBytes + k * taskwarden::kExceptRecordBytes;
        const ExceptionRecord& record = list[k];
        // Every unit of the name array is written, not just those up to the title's end. Each goes
        // low byte first, so U+0141 becomes 41 01.
        for (std::size_t u = 0; u < ExceptionRecord::kNameUnits; ++u) {
            bytes[at + 2 * u] = static_cast<char>(record.name[u] & 0xFF);
            bytes[at + 2 * u + 1] = static_cast<char>(record.name[u] >> 8);
        }
        PutInt(bytes, at + taskwarden::kExceptHideAt, record.hide);
        PutInt(bytes, at + taskwarden::kExceptMinimizeOnlyAt, record.minimizeOnly);
        PutInt(bytes, at + taskwarden::kExceptIgnoreCloseAllAt, record.ignoreCloseAll);
    }
    return bytes;
}

// The records as Taskwarden reads them; nothing when the file is there but cannot be read, so that
// an edit never replaces a list it could not see.
std::optional<ExceptionList> Load() {
    const std::u16string path = ListPath();
    // A missing file counts as an empty list, which lets the first `add` create it.
    if (ce::GetFileAttributes(path.c_str()) == ce::INVALID_FILE_ATTRIBUTES)
        return ExceptionList{};
    const std::optional<std::string> bytes = taskwarden::ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return taskwarden::ParseExceptionList(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

// Written aside and then moved over the old file, so that a crash or a full disk leaves the old
// list whole; each writer has its own aside file.
bool Save(const ExceptionList& list) {
    const std::u16string path = ListPath();
    // The name is unique to the process and thread: process 12 and thread 34 give the list's path
    // followed by ".12.34.new". It lies in the same folder as the list, so the final move only
    // replaces a name.
    const std::u16string aside = path + u"." + ce::DecimalText(ce::GetCurrentProcessId()) + u"." +
                                 ce::DecimalText(ce::GetCurrentThreadId()) + std::u16string(kAsideSuffix);
    const std::string bytes = Encode(list);
    bool written = false;
    {
        // The braces around the handle end its life before the move. CREATE_ALWAYS overwrites an
        // aside file left over from an earlier run.
        skyfetch::FileHandle out(ce::CreateFile(aside.c_str(), ce::GENERIC_WRITE, 0, nullptr,
                                                ce::CREATE_ALWAYS, ce::FILE_ATTRIBUTE_NORMAL, ce::HANDLE{}));
        if (!out.ok())
            return false;
        ce::DWORD done = 0;
        // A short write counts as a failure, and the flush puts the bytes on the disk before the
        // new file takes the old one's name.
        written =
            ce::WriteFile(out.get(), bytes.data(), static_cast<ce::DWORD>(bytes.size()), &done, nullptr) &&
            done == bytes.size() && ce::FlushFileBuffers(out.get());
        // Close stands first so that it runs even after a failed write; its own failure also stops
        // the move.
        written = out.Close() && written;
    }
    if (written && ce::MoveFileEx(aside.c_str(), path.c_str(), ce::MOVEFILE_REPLACE_EXISTING))
        return true;
    // Reached when writing, closing or moving failed. The list file has not been replaced, and
    // only the aside file is removed.
    ce::DeleteFile(aside.c_str());
    return false;
}

ConsoleResult Saved(const ExceptionList& list) {
    return Save(list) ? Ok() : Fail("Except.data cannot be written; the list is as it was.");
}

// Record N of the listing, 1-based; nothing when there is none.
std::optional<std::size_t> RecordIndex(const std::string& word, const ExceptionList& list,
                                       std::string& refusal) {
    // There are two kinds of refusal. A word that is no number leaves `refusal` as the caller set
    // it, which is the usage text; a number out of range replaces it with a sentence naming the
    // number and the list's length.
    const std::optional<long long> number = ParseNumber(word);
    if (!number)
        return std::nullopt;
    // The test against 1 comes first, so a negative number never reaches the unsigned comparison.
    // With two records, "2" gives index 1 and "3" is refused.
    if (*number < 1 || static_cast<unsigned long long>(*number) > list.size()) {
        refusal = "There is no exception " + std::to_string(*number) + "; the list has " +
                  std::to_string(list.size()) + ".";
        return std::nullopt;
    }
    return static_cast<std::size_t>(*number - 1);
}

ConsoleResult Add(ExceptionList& list, const Console::Args& args) {
    if (args.size() < 3)
        return Fail(kAddUsage);
    const std::u16string title = ce::Utf8ToWide(args[2]);
    if (title.empty())
        return Fail("An exception needs a window title; a record without one matches no window.");
    // One unit is kept for the zero that ends the title. The count is in UTF-16 units, so a
    // character outside the basic plane, such as most emoji, takes two.
    if (title.size() >= ExceptionRecord::kNameUnits)
        return Fail("A title holds at most " + std::to_string(ExceptionRecord::kNameUnits - 1) +
                    " UTF-16 units; this one has " + std::to_string(title.size()) + ".");
    // A line end would break the listing's one line per record, and a zero would cut the title short.
    if (std::any_of(title.begin(), title.end(), [](char16_t c) { return c < kFirstPrintable; }))
        return Fail("An exception's title cannot hold control characters.");
    std::string unknown;
    const std::optional<Flags> flags = ParseFlags(args, 3, unknown);
    if (!flags)
        return UnknownFlag(unknown);
    ExceptionRecord record;
    std::copy(title.begin(), title.end(), record.name.begin());
    SetFlags(record, *flags);
    // The record goes to the end, so the existing numbers stay as they are. Titles are not
    // compared, and adding one twice gives two records.
    list.push_back(record);
    return Saved(list);
}

ConsoleResult SetRecordFlags(ExceptionList& list, const Console::Args& args) {
    if (args.size() < 3)
        return Fail(kFlagUsage);
    // Preset for a word that is not a number; RecordIndex replaces it only when the number is out
    // of range.
    std::string refusal = kFlagUsage;
    const std::optional<std::size_t> index = RecordIndex(args[2], list, refusal);
    if (!index)
        return Fail(refusal);
    std::string unknown;
    // `flag N` with no further words is valid and clears all three flags.
    const std::optional<Flags> flags = ParseFlags(args, 3, unknown);
    if (!flags)
        return UnknownFlag(unknown);
    SetFlags(list[*index], *flags);
    return Saved(list);
}

ConsoleResult Remove(ExceptionList& list, const Console::Args& args) {
    if (args.size() != 3)
        return Fail(kRemoveUsage);
    std::string refusal = kRemoveUsage;
    const std::optional<std::size_t> index = RecordIndex(args[2], list, refusal);
    if (!index)
        return Fail(refusal);
    // The records behind it move up: after removing 2 from a list of three, the old number 3 is
    // number 2.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(*index));
    return Saved(list);
}

} // namespace

ConsoleResult ExceptionsCommand(Console&, const Console::Args& args) {
    // Loading comes before the words are looked at, so an unreadable file ends even a mistyped
    // command with this message.
    std::optional<ExceptionList> list = Load();
    if (!list)
        return Fail("Except.data cannot be read.");
    if (args.size() == 1) {
        std::string text;
        // An empty list prints nothing and still succeeds. The number shown is the index plus one,
        // which RecordIndex takes back off.
        for (std::size_t k = 0; k < list->size(); ++k)
            text += Line(k + 1, (*list)[k]);
        return Ok(text);
    }
    if (args[1] == "add")
        return Add(*list, args);
    if (args[1] == "flag")
        return SetRecordFlags(*list, args);
    if (args[1] == "remove")
        return Remove(*list, args);
    return Fail(kUsage);
}

void RegisterExceptionCommands(Console& console) {
    console.Register(
        {"exceptions",
         "exceptions | exceptions add TITLE [hide] [minimize] [ignore] | exceptions flag N [hide] "
         "[minimize] [ignore] | exceptions remove N\nTaskwarden's exception list, one numbered line "
         "per record: N \"TITLE\" HIDE MINIMIZE IGNORE, each flag 0 or 1. add puts a record after "
         "the last one, flag sets record N's flags to those named, remove takes record N out.",
         ExceptionsCommand});
}

} // namespace travona
