#pragma once
// The user's home applications, "TaskHomeApp.dat" in the program folder: text in the device's code
// page, one line per application ending in CR LF, each line the name, 0x03, the target, 0x03 and the
// type code in decimal. The Home view's fixed first item is never stored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taskwarden {

// The type codes that the file stores.
enum class HomeType : int { Program = 0, Applet = 1, Contacts = 2, Calendar = 3, Tasks = 4 };

struct HomeEntry {
    std::u16string name;
    std::u16string target;
    // Nothing for a line without any separator: it names an item but says nothing to do.
    std::optional<int> typeCode;

    bool operator==(const HomeEntry&) const = default;
};
using HomeList = std::vector<HomeEntry>;

// The text after the last line end is not a line. A line is split from its right end: the type code
// after the last 0x03, the target after the one before, the name what is left of further fields. Names
// and targets stop at a zero character and keep at most 259 characters, as the grid's items hold them.
HomeList ParseHomeList(std::string_view bytes, unsigned codePage);
// The file's bytes for `list`. Each character takes as many bytes as the code page needs, so a
// character of a multibyte code page neither runs over nor splits the line. An entry without a type
// code is its name alone, as it was read.
std::string FormatHomeList(const HomeList& list, unsigned codePage);

// Nothing when the file cannot be opened (the caller then shows and writes the defaults).
std::optional<HomeList> ReadHomeList(const std::u16string& programFolder);
bool WriteHomeList(const std::u16string& programFolder, const HomeList& list);

// The seven applications a fresh Home view shows.
HomeList DefaultHomeList();

} // namespace taskwarden
