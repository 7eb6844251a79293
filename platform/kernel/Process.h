#pragma once
// A device process: an executable path, a command line, its threads and its exit code. Whatever a
// program keeps process-wide lives in the program object that its entry hands to SetProgramObject,
// so two copies of one program never share state.

#include "platform/kernel/DeviceLockHeld.h"
#include "platform/kernel/Types.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace ce {

class Device;
class Thread;

inline constexpr DWORD STILL_ACTIVE = 259;

class Process {
public:
    Process(Device& device, DWORD id, std::u16string exePath, std::u16string commandLine)
        : m_device(device), m_id(id), m_exePath(std::move(exePath)), m_commandLine(std::move(commandLine)) {}

    DWORD id() const { return m_id; }
    const std::u16string& exe_path() const { return m_exePath; }   // device path of the image file
    const std::u16string& command_line() const { return m_commandLine; }
    std::u16string exe_name() const;                               // file name part of the path
    HINSTANCE instance() const { return HINSTANCE{m_id}; }

    // What any thread may read or change about the process, with the device lock held.
    struct State {
        DWORD exit_code = STILL_ACTIVE;
        bool ended = false;
        int live_threads = 0;
        std::vector<std::shared_ptr<Thread>> threads; // in start order: the first is the main thread
    };
    State& state(const DeviceLockHeld& held) {
        held.Check(m_device);
        return m_state;
    }
    const State& state(const DeviceLockHeld& held) const {
        held.Check(m_device);
        return m_state;
    }

    // The program's own process-wide object (its application object, say). Only the process's own
    // threads touch it; debug builds check that the caller is one.
    std::any& program_object();

private:
    Device& m_device;
    DWORD m_id;
    std::u16string m_exePath;
    std::u16string m_commandLine;
    State m_state;
    std::any m_programObject;
};

} // namespace ce
