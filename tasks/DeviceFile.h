#pragma once
// A device stream that closes itself, and whole-file reading and writing in byte mode, which is how
// Taskwarden reads and writes every file of its own.

#include "platform/kernel/Stdio.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace taskwarden {

struct StreamCloser {
    void operator()(ce::FILE* stream) const { ce::fclose(stream); }
};
using DeviceStream = std::unique_ptr<ce::FILE, StreamCloser>;

// Nothing when the file cannot be opened.
std::optional<std::string> ReadWholeFile(const std::u16string& path);
// Replaces the file; false when it cannot be written whole.
bool WriteWholeFile(const std::u16string& path, std::string_view bytes);

} // namespace taskwarden
