#pragma once
// The program: one request (apply a profile, or check the phone against one), done by a worker
// thread while the main thread waits for it, then answered to the Today item.

#include "platform/kernel/Types.h"

#include <atomic>
#include <string>

namespace profilix {

class CProfilix {
public:
    enum class Request { Apply, Check };

    // The command line: a profile name to apply, or "#" and a name to check; white space around it
    // does not count.
    explicit CProfilix(const std::u16string& commandLine);

    Request request() const { return m_request; }
    const std::u16string& profile_name() const { return m_profileName; }

    // Starts the worker and polls it until it has finished; the program's exit code.
    int Run();

private:
    // The worker: the request, then the answer to the Today item.
    void Work();
    void Apply(const std::u16string& path);
    bool Check(const std::u16string& path);
    std::u16string ProfilePath() const;

    Request m_request = Request::Apply;
    std::u16string m_profileName;
    // Written by the worker once, read by the main thread.
    std::atomic<bool> m_finished = false;
};

} // namespace profilix
