#pragma once
// A device root of the fuzzing process's own for the targets that read files from one, so that
// parallel runs never share a file. It is made anew for every input and removed after it; put
// TMPDIR on a memory file system to keep that cheap.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzzing {

class ScratchRoot {
public:
    explicit ScratchRoot(std::string_view target)
        : m_path(std::filesystem::temp_directory_path() /
                 ("travona-fuzz-" + std::string(target) + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    ~ScratchRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace fuzzing
