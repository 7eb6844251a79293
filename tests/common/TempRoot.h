#pragma once
// A fresh folder of the test's own under the host's temporary folder (a device root, a registry file's
// folder, a copy of the skin), removed with everything in it when the test ends.

#include <filesystem>

namespace travona::testing {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace travona::testing
