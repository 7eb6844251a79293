#pragma once
// What the viewer needs of a running phone. The phone that `travona start` boots implements it; the
// viewer's tests implement it with a small fake. Every member may be called from several server
// threads at once, so an implementation guards its own state.

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

namespace travona::viewer {

// The answer to one console command: its text as the console prints it, and whether the command was
// understood and carried out. A failed command's text says why, in one sentence.
struct CommandResult {
    bool ok = false;
    std::string text;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

class ViewerBackend {
  public:
    virtual ~ViewerBackend() = default;

    // Runs one console command, already split into its words (`battery 81` is {"battery", "81"}).
    virtual CommandResult Execute(const std::vector<std::string>& args) = 0;

    // The screen as it is now, as a 24-bit PNG file.
    virtual std::vector<std::uint8_t> ScreenPng() = 0;
    virtual ScreenSize ScreenDimensions() = 0;

    // A number that changes whenever anything on the screen changes (a paint, a rotation). The viewer
    // reads it before it takes the picture, so a change in between costs one extra picture, never a
    // missed one.
    virtual std::uint64_t ScreenVersion() = 0;

    // Blocks until the version differs from `seen` (true), the time-out passes or `stop` is requested
    // (false). Stopping lets the server end with long polls outstanding without waiting them out;
    // std::condition_variable_any::wait_for takes the token as it is.
    virtual bool WaitScreenChange(std::uint64_t seen, std::chrono::milliseconds timeout,
                                  std::stop_token stop) = 0;
};

} // namespace travona::viewer
