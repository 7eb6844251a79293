// Fuzzes Taskwarden's sound table, "Sound.inf": no file name is longer than a line may be, and a line
// too long to read, put after the input, changes no answer (it is skipped whole, never split into a
// line of its own).

#include "tasks/SoundTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using taskwarden::SoundTable;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const SoundTable table = SoundTable::FromText(input);

    std::string longer(input);
    longer += "\n";
    for (const char* key : {"success", "warning", "error"}) {
        longer += key;
        longer += " = ";
        longer.append(SoundTable::kMaxLineBytes, 'x');
        longer += "\n";
        // The part past the limit would read as a line of its own if the line were split.
        longer.append(SoundTable::kMaxLineBytes, ' ');
        longer += key;
        longer += "=split.wav\n";
    }
    const SoundTable extended = SoundTable::FromText(longer);
    if (extended.size() != table.size())
        __builtin_trap();
    for (const char16_t* key : {u"success", u"warning", u"error", u""}) {
        const auto found = table.Find(key);
        if (found && found->size() > SoundTable::kMaxLineBytes)
            __builtin_trap();
        if (extended.Find(key) != found)
            __builtin_trap();
    }
    return 0;
}
