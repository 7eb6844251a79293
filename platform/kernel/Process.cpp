/*
 * Derives a process's file name from its image path and hands out its program object.
 */
#include "platform/kernel/Process.h"

#include "platform/kernel/Device.h"

#include <cassert>

namespace ce {

std::u16string Process::exe_name() const {
    const auto slash = m_exePath.find_last_of(u"\\/");
    // "\Windows\a.exe" gives "a.exe"; a path without a separator is returned whole.
    return slash == std::u16string::npos ? m_exePath : m_exePath.substr(slash + 1);
}

std::any& Process::program_object() {
    assert(OnDeviceThread() && &CurrentProcess() == this && "another process's program object");
    return m_programObject;
}

} // namespace ce
