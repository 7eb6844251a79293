/*
 * Decodes the exception file and looks up window titles in the result. ReadExceptionList fetches
 * the bytes and ParseExceptionList builds the records from them field by field; both lookups then
 * work on the list alone. They match differently: hiding compares exactly and stops at the first
 * record of that name, while sparing folds case and goes on until a matching record has a flag
 * set.
 */
#include "tasks/ExceptionList.h"

#include "tasks/DeviceFile.h"
#include "tasks/TaskwardenIds.h"

#include <algorithm>

namespace taskwarden {

namespace {

constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kRecordBytes = sizeof(ExceptionRecord);

// Little-endian, with no bounds check: the caller guarantees four bytes from `at`. Each byte is
// widened to unsigned first, so a high top byte is not shifted into a sign bit.
std::int32_t ReadInt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
                                     std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24);
}

// Upper case of the letters the device's code pages hold (Latin and Cyrillic), as the platform's own
// case-blind comparison folds them.
char16_t Fold(char16_t c) {
    // 0x00F7 is the division sign, which lies among the Latin letters but has no upper case.
    if ((c >= u'a' && c <= u'z') || (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) || (c >= 0x0430 && c <= 0x044F))
        return static_cast<char16_t>(c - 0x20);
    // This Cyrillic row lies 0x50 above its capitals: 0x0451 folds to 0x0401.
    if (c >= 0x0450 && c <= 0x045F)
        return static_cast<char16_t>(c - 0x50);
    return c;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return Fold(x) == Fold(y);
           });
}

} // namespace

std::u16string_view ExceptionRecord::Name() const {
    const auto end = std::find(name.begin(), name.end(), u'\0');
    return {name.data(), static_cast<std::size_t>(end - name.begin())};
}

ExceptionList ParseExceptionList(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kCountBytes)
        return {};
    const std::int32_t count = ReadInt(bytes, 0);
    if (count < 1)
        return {};
    // Only whole records count: 1168 bytes hold (1168 - 4) / 532 = 2, so a count of 5 keeps 2.
    const std::size_t whole = (bytes.size() - kCountBytes) / kRecordBytes;
    const std::size_t kept = std::min(static_cast<std::size_t>(count), whole);
    ExceptionList list(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        const std::size_t at = kCountBytes + k * kRecordBytes;
        ExceptionRecord& record = list[k];
        for (std::size_t u = 0; u < ExceptionRecord::kNameUnits; ++u)
            record.name[u] = static_cast<char16_t>(bytes[at + 2 * u] | bytes[at + 2 * u + 1] << 8);
        // A name that fills all 260 units keeps 259 and its terminator.
        record.name.back() = u'\0';
        // The flags follow the name's 260 units of 2 bytes, hence offset 520.
        record.hide = ReadInt(bytes, at + 520);
        record.minimizeOnly = ReadInt(bytes, at + 524);
        record.ignoreCloseAll = ReadInt(bytes, at + 528);
    }
    return list;
}

ExceptionList ReadExceptionList(const std::u16string& programFolder) {
    const auto bytes = ReadWholeFile(programFolder + kExceptFile);
    if (!bytes)
        return {};
    return ParseExceptionList(
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
}

bool HiddenFromTasks(const ExceptionList& list, std::u16string_view title) {
    for (const ExceptionRecord& record : list)
        if (record.Name() == title)
            return record.hide != 0;
    return false;
}

bool SparedFromClose(const ExceptionList& list, std::u16string_view title) {
    return std::any_of(list.begin(), list.end(), [title](const ExceptionRecord& record) {
        return record.AnyFlag() && EqualIgnoringCase(record.Name(), title);
    });
}

} // namespace taskwarden
