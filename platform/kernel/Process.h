#pragma once
// A device process: an executable path, a command line, its threads and its exit code. Whatever a
// program keeps process-wide lives in the program object that its entry hands to SetProgramObject,
// so two copies of one program never share state.

#include "platform/kernel/Types.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace ce {

class Thread;

inline constexpr DWORD STILL_ACTIVE = 259;

class Process {
public:
    Process(DWORD id, std::u16string exePath, std::u16string commandLine)
        : m_id(id), m_exePath(std::move(exePath)), m_commandLine(std::move(commandLine)) {}

    DWORD id() const { return m_id; }
    const std::u16string& exe_path() const { return m_exePath; }   // device path of the image file
    const std::u16string& command_line() const { return m_commandLine; }
    std::u16string exe_name() const;                               // file name part of the path
    HINSTANCE instance() const { return HINSTANCE{m_id}; }

    // Guarded by the device lock.
    DWORD exit_code = STILL_ACTIVE;
    bool ended = false;
    int live_threads = 0;
    std::vector<std::shared_ptr<Thread>> threads;

    // The program's own process-wide object (its application object, say). Only the process's own
    // threads touch it.
    std::any program_object;

private:
    DWORD m_id;
    std::u16string m_exePath;
    std::u16string m_commandLine;
};

} // namespace ce
