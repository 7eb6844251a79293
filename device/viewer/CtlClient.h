#pragma once
// `travona ctl COMMAND...`: one console command to the phone that `travona start` runs on a root,
// over the viewer's API, with the token the phone left in the root.

#include "device/viewer/ViewerBackend.h"
#include "device/viewer/ViewerEndpoint.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace travona::viewer {

// Why a command did not reach the phone whose files a root holds.
enum class Unreached {
    NothingListens, // nothing listens where the files say: that phone has died
    NotThisPhone,   // the listener does not take the files' token: another phone took the port
    NoAnswer,       // a listener took the connection but answered nothing usable
};

class CtlClient {
  public:
    struct Sent {
        std::optional<CommandResult> answer;
        Unreached unreached = Unreached::NoAnswer; // when there is no answer
        std::string failure;                       // the same, in one sentence
    };

    // `idle` and program starts can take a while on a busy phone: a command waits this long for its
    // answer unless the caller gives a time of its own.
    static constexpr std::chrono::seconds kAnswerTimeout{120};

    explicit CtlClient(ViewerEndpoint endpoint, std::chrono::milliseconds answerTimeout = kAnswerTimeout);

    Sent Send(const std::vector<std::string>& args) const;

    // nullopt when the phone cannot be reached; `failure` then says why in one sentence.
    std::optional<CommandResult> Execute(const std::vector<std::string>& args, std::string& failure) const;
    std::optional<std::vector<std::uint8_t>> ScreenPng(std::string& failure) const;

  private:
    ViewerEndpoint m_endpoint;
    std::chrono::milliseconds m_answerTimeout;
};

// Sends `args` as one console command and prints its answer on `out` (0), or the refusal on `err`
// (1); `shot FILE.png` saves the screen that the phone sends to FILE.png here. Bad usage gives 2.
int RunCtl(const std::filesystem::path& root, const std::vector<std::string>& args, std::ostream& out,
           std::ostream& err);

} // namespace travona::viewer
