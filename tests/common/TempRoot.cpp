#include "tests/common/TempRoot.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace travona::testing {

TempRoot::TempRoot() {
    // mkdtemp makes the folder and picks the name in one step, so parallel tests never share one.
    std::string pattern = (std::filesystem::temp_directory_path() / "travona-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder in " +
                                 std::filesystem::temp_directory_path().string());
    m_path = pattern;
}

TempRoot::~TempRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace travona::testing
