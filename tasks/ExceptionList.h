#pragma once
// The user's exception list, "Except.data" in the program folder: a signed count, then that many
// 532-byte records of a window title (260 UTF-16 units) and three flags. Taskwarden only reads it,
// afresh at each use; nothing in the suite writes it.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace taskwarden {

struct ExceptionRecord {
    static constexpr std::size_t kNameUnits = 260;

    std::array<char16_t, kNameUnits> name{};
    std::int32_t hide = 0;
    std::int32_t minimizeOnly = 0;
    std::int32_t ignoreCloseAll = 0;

    // Up to the first zero unit; the reader always leaves one.
    std::u16string_view Name() const;
    bool AnyFlag() const { return hide != 0 || minimizeOnly != 0 || ignoreCloseAll != 0; }
};
static_assert(sizeof(ExceptionRecord) == 532);

using ExceptionList = std::vector<ExceptionRecord>;

// The records of the file's bytes. A count below 1 gives none. The count is bounded by what the bytes
// can hold, so a wild count allocates nothing; a record that the bytes do not hold whole would be all
// zero (no name, no flags) and match nothing, so it is left out.
ExceptionList ParseExceptionList(std::span<const std::uint8_t> bytes);
// The file in `programFolder`; empty when it is missing or unreadable.
ExceptionList ReadExceptionList(const std::u16string& programFolder);

// Loading the Tasks view: the first record named exactly like the title decides.
bool HiddenFromTasks(const ExceptionList& list, std::u16string_view title);
// A bulk close: any record named like the title, ignoring case, with a flag set spares it.
bool SparedFromClose(const ExceptionList& list, std::u16string_view title);

} // namespace taskwarden
