#pragma once
// A session recorded as a console script: every command that changes the phone, in order, each after
// an `advance` for the device time since the one before, so that `travona script` replays it on a
// fresh phone (whose clock is manual) to the same screen. The script begins by booting a phone of the
// screen size the session had, setting its clock, and advancing to the uptime the session began at,
// so the programs' own timers stand where they stood.

#include "platform/kernel/Device.h"

#include <cstdint>
#include <string>
#include <vector>

namespace travona {

class SessionRecorder {
public:
    bool recording() const { return m_recording; }

    void Start(ce::Device& device);
    // `args` ran successfully, beginning at device tick `began`.
    void Note(const std::vector<std::string>& args, std::uint64_t began);
    // Ends the recording at the device's current time and gives the script.
    std::string Stop(ce::Device& device);

    // Whether a command only reads the phone, so a replay need not repeat it.
    static bool OnlyReads(const std::vector<std::string>& args);

private:
    void AdvanceTo(std::uint64_t ticks);

    bool m_recording = false;
    std::uint64_t m_lastTicks = 0;
    std::string m_script;
};

} // namespace travona
