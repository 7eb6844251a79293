#pragma once
// Finding files by a pattern, the search closed with its scope, so a folder that goes away between
// two calls ends the search and leaks nothing.

#include "platform/kernel/FileApi.h"

#include <string>

namespace taskwarden {

class FileSearch {
public:
    explicit FileSearch(const std::u16string& pattern) : m_find(ce::FindFirstFile(pattern.c_str(), &m_data)) {}
    ~FileSearch() {
        if (found_any())
            ce::FindClose(m_find);
    }
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    bool found_any() const { return m_find != ce::INVALID_HANDLE_VALUE && static_cast<bool>(m_find); }
    const ce::WIN32_FIND_DATA& data() const { return m_data; }
    // False at the end, and when nothing was found to begin with.
    bool Next() { return found_any() && ce::FindNextFile(m_find, &m_data) != ce::FALSE; }

private:
    ce::WIN32_FIND_DATA m_data{};
    ce::HANDLE m_find;
};

} // namespace taskwarden
