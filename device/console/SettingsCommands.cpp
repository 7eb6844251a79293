/*
 * Shows the suite's settings, its profile files and the favourite cities on the console, and edits
 * the city list. Settings come from the registry through a fixed table and profiles from files in
 * the suite's folder; both are only read. The city commands load the whole list, change it in
 * memory and save it only if the change was accepted. Problems of the city list pass as one
 * enumeration that a single function turns into sentences. Words that may hold blanks are printed
 * quoted, so that a line can be split again.
 */
#include "device/console/SettingsCommands.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Stdio.h"
#include "platform/registry/RegistryApi.h"
#include "platform/registry/ShellRegistry.h"
#include "shared/LockContract.h"
#include "shared/ProfileContract.h"
#include "shared/WeatherContract.h"
#include "weather/CityListWriter.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace travona {

namespace {

using skyfetch::CityListWriter;
using Problem = CityListWriter::Problem;

// Profilix and Skyfetch are installed here, so their profiles and their city list are too.
constexpr std::u16string_view kSuiteFolder = u"\\Program Files\\Travona\\";
// Profiles are a few lines; anything larger is not shown on the console.
constexpr std::size_t kMaxProfileBytes = 64 * 1024;
// Both counts include the words cities and add themselves: cities add Paris A 123 has five.
constexpr std::size_t kCitiesAddMinWords = 5;
// The sixth word is the page address.
constexpr std::size_t kCitiesAddMaxWords = 6;

constexpr const char* kProfileUsage = "profile takes show and a profile name, such as profile show Silent.";
constexpr const char* kCitiesUsage = "cities takes nothing, add TITLE A|B KEY [PAGE-ADDRESS], or remove N.";
constexpr const char* kCitiesAddUsage =
    "cities add takes a title, the provider A or B, the city key and, for provider B, the page address.";
constexpr const char* kCitiesRemoveUsage = "cities remove takes the number of a city as cities lists it.";

// Has no trailing backslash; callers add one before a pattern or a file name.
std::u16string ProfileFolder() {
    return std::u16string(kSuiteFolder) + kProfilesFolder;
}

// Case folding for the letters of the device's code pages (Latin and Cyrillic), so that the listing
// reads as a person sorts.
char16_t Fold(char16_t c) {
    // A to Z move up by 32 to a to z.
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + (u'a' - u'A'));
    // Latin capitals also move by 32. U+00D7 is left out because it is the multiplication sign,
    // which would otherwise fold to the division sign U+00F7.
    if (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7')
        return static_cast<char16_t>(c + (u'\u00E0' - u'\u00C0'));
    // The basic Cyrillic capitals move by 32, so U+0410 becomes U+0430.
    if (c >= u'\u0410' && c <= u'\u042F')
        return static_cast<char16_t>(c + (u'\u0430' - u'\u0410'));
    // The Cyrillic capitals before that block lie 80 below their small letters: U+0401 becomes
    // U+0451.
    if (c >= u'\u0400' && c <= u'\u040F')
        return static_cast<char16_t>(c + (u'\u0450' - u'\u0400'));
    return c;
}

// Compares folded letters in both directions; if neither name comes first, the plain order
// decides. "Alpha" and "alpha" fold alike, and "Alpha" then comes first because A has the smaller
// code. std::sort needs such a consistent strict order.
bool LessIgnoringCase(const std::u16string& a, const std::u16string& b) {
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
    const bool greater = std::lexicographical_compare(
        b.begin(), b.end(), a.begin(), a.end(), [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
    // Names that differ only in case still come in one fixed order.
    return less || (!greater && a < b);
}

// A profile name is a file name inside the profile folder, never a way out of it.
bool IsProfileName(std::string_view name) {
    // Two dots are refused anywhere, so a name such as "a..b" is refused as well.
    if (name.empty() || name.find("..") != std::string_view::npos)
        return false;
    // The cast matters for names beyond ASCII: where char is signed their UTF-8 bytes are negative
    // and would be refused as control characters.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '\\' || c == '/' || static_cast<unsigned char>(c) < ' '; });
}

// A word as the console reads it back: quoted when it is empty or holds blanks or quotes.
std::string Quoted(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos)
        return word;
    std::string quoted = "\"";
    // Doubling keeps an inner quote from ending the word: Big "A" becomes "Big ""A""".
    for (char c : word)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string ProviderName(std::int32_t provider) {
    if (provider == CityListWriter::kProviderA)
        return "A";
    if (provider == CityListWriter::kProviderB)
        return "B";
    // A provider number in the list that is neither A nor B is shown as it is, so the city still
    // has its line.
    return std::to_string(provider);
}

// Takes either case of the letter, or the digit 0 for A and 1 for B; any other word gives nothing.
std::optional<std::int32_t> ParseProvider(std::string_view word) {
    if (word == "A" || word == "a" || word == "0")
        return CityListWriter::kProviderA;
    if (word == "B" || word == "b" || word == "1")
        return CityListWriter::kProviderB;
    return std::nullopt;
}

// Gives an empty text for None, so callers test for a problem before they build a failure from it.
std::string Sentence(Problem problem) {
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::EmptyTitle:
        return "A city needs a title; Skyfetch skips an entry without one.";
    case Problem::ControlCharacter:
        return "A city's title, key and page address cannot hold control characters.";
    case Problem::UnknownProvider:
        return "The provider is A or B.";
    case Problem::MissingPageAddress:
        return "A provider B city needs the address of its page.";
    case Problem::UnusableKey:
        return "The city key names the city's data file, so it cannot be empty, . or .., nor hold \\ / : * ? "
               "\" < > |.";
    case Problem::NotInCodePage:
        // The number is asked for at the time of the failure, so the sentence names the code page
        // in force.
        return "The phone's code page " + std::to_string(ce::GetACP()) +
               " cannot hold every character of the city.";
    case Problem::LineTooLong:
        return "The list would pass the " + std::to_string(skyfetch::CityList::kMaxLineBytes) +
               " bytes that Skyfetch reads; remove a city first.";
    case Problem::NoSuchCity:
        return kCitiesRemoveUsage;
    case Problem::FileTooLarge:
        return "fav_cities.dat is larger than a city list can be; it is left as it is.";
    case Problem::Unreadable:
        return "fav_cities.dat cannot be read.";
    case Problem::WriteFailed:
        return "fav_cities.dat cannot be written; the list is as it was.";
    }
    // Reached only by a value that has no case above.
    return "fav_cities.dat cannot be changed.";
}

// A line reads, for example, 1 "New York" A 123. The page address is a further word only when the
// city has one, so lines have four or five words.
std::string CityLine(std::size_t number, const skyfetch::TitledCity& city) {
    std::string line = std::to_string(number) + " " + Quoted(ce::WideToUtf8(city.title)) + " " +
                       ProviderName(city.city.provider) + " " + Quoted(ce::WideToUtf8(city.city.cityKey));
    if (!city.city.pageAddress.empty())
        line += " " + Quoted(ce::WideToUtf8(city.city.pageAddress));
    return line + "\n";
}

ConsoleResult ListCities(const CityListWriter& list) {
    std::string text;
    const std::vector<skyfetch::TitledCity> cities = list.Cities();
    for (std::size_t i = 0; i < cities.size(); ++i)
        text += CityLine(i + 1, cities[i]);
    return Ok(text);
}

// Takes the outcome of an edit and saves only if it was None, so a refused edit leaves the file
// untouched. The edit is an argument of the call and is therefore finished before the body runs,
// and the list, held by reference, already contains it.
ConsoleResult Saved(const CityListWriter& list, Problem edited) {
    if (edited != Problem::None)
        return Fail(Sentence(edited));
    const Problem saved = list.Save(std::u16string(kSuiteFolder));
    return saved == Problem::None ? Ok() : Fail(Sentence(saved));
}

ConsoleResult AddCity(CityListWriter& list, const Console::Args& args) {
    // Has to come before args[3] and args[4] are read.
    if (args.size() < kCitiesAddMinWords || args.size() > kCitiesAddMaxWords)
        return Fail(kCitiesAddUsage);
    const std::optional<std::int32_t> provider = ParseProvider(args[3]);
    if (!provider)
        return Fail(Sentence(Problem::UnknownProvider));
    skyfetch::TitledCity city;
    city.title = ce::Utf8ToWide(args[2]);
    city.city.provider = *provider;
    city.city.cityKey = ce::Utf8ToWide(args[4]);
    // Without a sixth word the address stays empty; whether the provider needs one is judged by
    // the list when the city is added.
    if (args.size() == kCitiesAddMaxWords)
        city.city.pageAddress = ce::Utf8ToWide(args[5]);
    return Saved(list, list.Add(city));
}

ConsoleResult RemoveCity(CityListWriter& list, const Console::Args& args) {
    // The number is parsed only when exactly three words are there; a wrong count and an
    // unreadable number end in the same usage sentence.
    const std::optional<long long> number = args.size() == 3 ? ParseNumber(args[2]) : std::nullopt;
    if (!number)
        return Fail(kCitiesRemoveUsage);
    const std::size_t count = list.Cities().size();
    // The test for less than 1 stands first, so the cast never sees a negative number. In a list
    // of three, 0 and 4 are refused and 3 becomes index 2. An empty list refuses every number.
    if (*number < 1 || static_cast<unsigned long long>(*number) > count)
        return Fail("There is no city " + std::to_string(*number) + "; the list has " +
                    std::to_string(count) + ".");
    return Saved(list, list.Remove(static_cast<std::size_t>(*number - 1)));
}

// The values the suite's own settings screens would write, as the viewer's Settings panel offers them;
// each with the value a program takes while it is absent.
struct OfferedSetting {
    // A path below HKEY_CURRENT_USER.
    const char16_t* key;
    const char16_t* name;
    // Chooses both the registry call that reads the value and the word, dword or sz, that is
    // printed.
    ce::DWORD type;
    // Written as text for both types, since it is printed and never parsed: a number stands here
    // as its digits.
    const char16_t* absent;
};
// The order of the rows is the order of the printed lines.
constexpr OfferedSetting kOfferedSettings[] = {
    {kLockveilKey, kPromptAfterWakeUpValue, ce::REG_DWORD, u"0"},
    {kLockveilKey, kPromptIfBacklightOffValue, ce::REG_DWORD, u"0"},
    {kLockveilKey, kShowNearestAppointmentValue, ce::REG_DWORD, u"1"},
    {kLockveilKey, kShowWeatherValue, ce::REG_DWORD, u"1"},
    {kLumideskKey, kValueUpdateAutoValue, ce::REG_DWORD, u"0"},
    {kLumideskKey, kPathResValue, ce::REG_SZ, u""},
};
// Counted in characters, not bytes. It sizes the buffer and is passed to the registry call as its
// limit, so the two agree.
constexpr ce::UINT kSettingTextCapacity = 260;

// A value that cannot be read for whatever reason is treated as absent and shown with the table's
// default, so this never fails.
std::string SettingValue(const OfferedSetting& setting) {
    if (setting.type == ce::REG_DWORD) {
        ce::DWORD value = 0;
        if (ce::SUCCEEDED(ce::RegistryGetDWORD(ce::HKEY_CURRENT_USER, setting.key, setting.name, &value)))
            return std::to_string(value);
        return ce::WideToUtf8(setting.absent);
    }
    std::u16string text(kSettingTextCapacity, u'\0');
    if (ce::FAILED(ce::RegistryGetString(ce::HKEY_CURRENT_USER, setting.key, setting.name, text.data(),
                                         kSettingTextCapacity)))
        return ce::WideToUtf8(setting.absent);
    // The buffer is full of zero characters behind the text; cutting at the first one keeps them
    // out of the output.
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return ce::WideToUtf8(text);
}

} // namespace

ConsoleResult SettingsCommand(Console&, const Console::Args& args) {
    if (args.size() != 1)
        return Fail("settings takes no arguments.");
    std::string text;
    // Key and value are quoted where needed. An empty text is printed as "", so the line still has
    // its five fields.
    for (const OfferedSetting& setting : kOfferedSettings)
        text += "HKCU " + Quoted(ce::WideToUtf8(setting.key)) + " " + ce::WideToUtf8(setting.name) + " " +
                (setting.type == ce::REG_DWORD ? "dword" : "sz") + " " + Quoted(SettingValue(setting)) + "\n";
    return Ok(text);
}

ConsoleResult ProfilesCommand(Console&, const Console::Args& args) {
    if (args.size() != 1)
        return Fail("profiles takes no arguments.");
    const std::u16string folder = ProfileFolder();
    const std::u16string pattern = folder + u"\\*";
    ce::WIN32_FIND_DATA found;
    ce::HANDLE find = ce::FindFirstFile(pattern.c_str(), &found);
    // Only "file not found" means a folder with nothing in it, which is a good, empty answer. Any
    // other error is reported as a missing folder.
    if (find == ce::INVALID_HANDLE_VALUE) {
        if (ce::GetLastError() == ce::ERROR_FILE_NOT_FOUND)
            return Ok();
        return Fail("There is no profile folder " + ce::WideToUtf8(folder) + ".");
    }
    std::vector<std::u16string> names;
    // FindFirstFile has already filled in the first entry, so the body must run once before the
    // next one is asked for.
    do {
        if (!(found.dwFileAttributes & ce::FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    } while (ce::FindNextFile(find, &found));
    ce::FindClose(find);
    // Sorted here because the search promises no order of its own.
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    std::string text;
    for (const std::u16string& name : names)
        text += ce::WideToUtf8(name) + "\n";
    return Ok(text);
}

ConsoleResult ProfileCommand(Console&, const Console::Args& args) {
    if (args.size() != 3 || args[1] != "show")
        return Fail(kProfileUsage);
    const std::string& name = args[2];
    // Must stand before the path is built, since the name is appended to the folder unchanged.
    if (!IsProfileName(name))
        return Fail("A profile name is a file name in the profile folder, without \\, / or \"..\".");
    const std::u16string path = ProfileFolder() + u"\\" + ce::Utf8ToWide(name);
    // A missing file and a directory of that name get the same answer, as ProfilesCommand lists
    // neither.
    const ce::DWORD attributes = ce::GetFileAttributes(path.c_str());
    if (attributes == ce::INVALID_FILE_ATTRIBUTES || (attributes & ce::FILE_ATTRIBUTE_DIRECTORY))
        return Fail("There is no profile \"" + name + "\"; profiles lists them.");
    // Text mode, as Profilix reads it: the console shows the lines, not their CR LF ends.
    ce::FILE* stream = ce::_wfopen(path.c_str(), u"rt");
    if (!stream)
        return Fail("The profile \"" + name + "\" cannot be read.");
    // One byte more than the limit is asked for, so that a file of exactly 65536 bytes can be told
    // from a larger one without reading the rest.
    std::string bytes(kMaxProfileBytes + 1, '\0');
    // Shrinks the buffer to what was really read, so no zero bytes of the padding are shown.
    bytes.resize(ce::fread(bytes.data(), 1, bytes.size(), stream));
    // The error state has to be read before fclose, after which the stream may not be used.
    // Closing ahead of the tests below lets each of them return without leaking it.
    const bool failed = ce::ferror(stream) != 0;
    ce::fclose(stream);
    if (failed)
        return Fail("The profile \"" + name + "\" cannot be read.");
    if (bytes.size() > kMaxProfileBytes)
        return Fail("The profile \"" + name + "\" is larger than " + std::to_string(kMaxProfileBytes / 1024) +
                    " KiB; it is not shown.");
    // The file's bytes are in the device's code page and the console prints UTF-8, so the text
    // goes through wide characters.
    std::string text = ce::WideToUtf8(ce::AnsiToWide(bytes));
    // Ends the last line if the file does not; an empty profile stays empty and gets no blank
    // line.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return Ok(text);
}

ConsoleResult CitiesCommand(Console&, const Console::Args& args) {
    std::string bytes;
    // Loaded before the words are looked at, so a list that cannot be read is reported for every
    // form of the command, even a mistyped one.
    if (const Problem loaded = CityListWriter::Load(std::u16string(kSuiteFolder), bytes);
        loaded != Problem::None)
        return Fail(Sentence(loaded));
    // The bytes are moved into the list, so bytes must not be used below.
    CityListWriter list(std::move(bytes));
    // Without a second word it lists; this also guarantees that args[1] exists for the tests that
    // follow.
    if (args.size() == 1)
        return ListCities(list);
    if (args[1] == "add")
        return AddCity(list, args);
    if (args[1] == "remove")
        return RemoveCity(list, args);
    return Fail(kCitiesUsage);
}

void RegisterSettingsCommands(Console& console) {
    console.Register({"settings", "settings\nThe settings that the suite's own settings screens would write, one line "
                                  "each: ROOT KEY NAME TYPE VALUE (the value a program takes while it is absent).",
                      SettingsCommand});
    console.Register({"profiles", "profiles\nThe profile files, one name per line.", ProfilesCommand});
    console.Register({"profile", "profile show NAME\nThe text of a profile file.", ProfileCommand});
    console.Register({"cities", "cities | cities add TITLE A|B KEY [PAGE-ADDRESS] | cities remove N\nThe favourite "
                                "cities, one numbered line each; add one after the last; remove one.",
                      CitiesCommand});
}

} // namespace travona
