/*
 * Puts the session recorder behind one console command that tells its state, starts it, or stops
 * it and delivers the script. The state lives in the console's recorder, so a start and its later
 * stop meet there.
 */
#include "device/console/RecordCommands.h"

#include <fstream>

namespace travona {

namespace {

constexpr std::string_view kUsage = "record [start | stop [FILE]]";

ConsoleResult Record(Console& c, const Console::Args& a) {
    SessionRecorder& recorder = c.recorder();
    // Asking for the state comes first, so a[1] exists in the tests below.
    if (a.size() == 1)
        return Ok(recorder.recording() ? "on\n" : "off\n");
    if (a[1] == "start" && a.size() == 2) {
        if (recorder.recording())
            return Fail("A recording is on already; record stop ends it.");
        recorder.Start(c.device());
        return Ok();
    }
    if (a[1] == "stop" && a.size() <= 3) {
        if (!recorder.recording())
            return Fail("Nothing is being recorded; record start begins.");
        // Stop empties the recorder, so from here on this string is the only copy of the
        // recording. That is why a failed write below prints it whole in the error.
        const std::string script = recorder.Stop(c.device());
        if (a.size() == 2)
            return Ok(script);
        std::ofstream file(a[2], std::ios::binary | std::ios::trunc);
        file << script;
        // Closing flushes the buffer, so a write that fails only then still shows in the stream's
        // state tested next.
        file.close();
        if (!file)
            return Fail("Cannot write " + a[2] + "; the recording is lost with it:\n" + script);
        return Ok();
    }
    return Fail("Usage: " + std::string(kUsage) + ".");
}

} // namespace

void RegisterRecordCommands(Console& console) {
    console.Register({"record", std::string(kUsage) +
                                    "\nRecords what is done to the phone (taps, drags, keys, the device's conditions, "
                                    "rotation) as a console script with advance steps for the time between; "
                                    "travona script replays it on a fresh phone. record stop answers the script, or "
                                    "writes it into FILE.",
                      Record});
}

} // namespace travona
