#pragma once
// A fresh device root in the test's temporary folder, removed afterwards, with helpers to put and
// read host files under its file system folder.

#include "tests/common/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace travona::testing {

class ScratchRoot {
  public:
    ScratchRoot() { std::filesystem::create_directories(files()); }

    const std::filesystem::path& path() const { return m_root.path(); }
    std::filesystem::path files() const { return path() / "fs"; }

    // Writes a host file below the file system folder, making its folders.
    void Put(const std::filesystem::path& relative, const std::string& bytes) const {
        const auto host = files() / relative;
        std::filesystem::create_directories(host.parent_path());
        std::ofstream(host, std::ios::binary) << bytes;
    }

    static std::string Read(const std::filesystem::path& host) {
        std::ifstream in(host, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    TempRoot m_root;
};

} // namespace travona::testing
