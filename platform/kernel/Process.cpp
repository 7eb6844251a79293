#include "platform/kernel/Process.h"

namespace ce {

std::u16string Process::exe_name() const {
    const auto slash = m_exePath.find_last_of(u"\\/");
    return slash == std::u16string::npos ? m_exePath : m_exePath.substr(slash + 1);
}

} // namespace ce
