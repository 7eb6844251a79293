/*
 * Turns console words into calls on the phone and its device: rebooting, setting or moving the
 * clock, waiting, registry access, screen size and screen capture. Each handler gets the whole
 * argument list with the command's own name at index 0, and answers with Ok, optionally carrying
 * text, or with Fail and a sentence. Some commands depend on how the phone runs: boot is refused
 * on a live console, advance needs the manual clock and `clock real` refuses it.
 * RegisterDeviceCommands binds the handlers to their names and help texts, and RegisterSoundStatus
 * adds a source for the status lines.
 */
#include "device/console/DeviceCommands.h"

#include "device/ScreenPicture.h"
#include "device/console/ScreenSizes.h"
#include "device/tools/RegistryCommand.h"
#include "platform/gdi/PngFile.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/Kernel.h"
#include "platform/services/sound/SoundPlayer.h"
#include "platform/user/Screen.h"
#include "platform/user/User.h"

#include <sstream>

namespace travona {

namespace {

using Args = Console::Args;

std::string SizeSentence(const std::string& command) {
    return command + " takes one of the phone's screen sizes: " + SupportedScreenSizeList() + ".";
}

ConsoleResult Boot(Console& c, const Args& a) {
    if (c.kind() == Console::Kind::Live)
        return Fail("boot is for scripts; stop the phone and start it again with --screen instead.");
    if (a.size() > 2)
        return Fail(SizeSentence("boot"));
    // Stays empty for a plain `boot`, and Reboot then gets no size; a word that is not a supported
    // size is refused before anything reboots.
    std::optional<std::pair<int, int>> size;
    if (a.size() == 2) {
        size = ParseScreenSize(a[1]);
        if (!size)
            return Fail(SizeSentence("boot"));
    }
    c.phone().Reboot(size);
    return Ok();
}

// Whoever sets the clock tells the top-level windows, as the phone's own clock setting does; a
// display that shows the time then need not wait for its next tick.
void AnnounceTimeChange() { ce::PostMessage(ce::HWND_BROADCAST, ce::WM_TIMECHANGE, 0, 0); }

ConsoleResult Clock(Console& c, const Args& a) {
    if (a.size() == 1) {
        // With no argument the command only reads: the time is printed in the same ISO form that
        // the setting branch parses.
        ce::SYSTEMTIME now;
        ce::GetLocalTime(&now);
        return Ok(FormatIsoTime(now) + "\n");
    }
    if (a.size() != 2)
        return Fail("clock takes a local time such as 2009-03-07T10:00:00, or real.");
    if (a[1] == "real") {
        // Under the manual clock, time moves only as the script says, so taking over the host's
        // time is refused.
        if (c.device().clock().mode() == ce::ClockMode::Manual)
            return Fail("A script's clock is manual; clock real is for a running phone.");
        // A temporary clock in Real mode serves only to read the host's local time, which is then
        // set on the device like a time that was typed in.
        ce::Clock host(ce::ClockMode::Real);
        c.device().SetLocalTime(ce::MsToSystemTime(host.LocalMs()));
        AnnounceTimeChange();
        return Ok();
    }
    auto time = ParseIsoTime(a[1]);
    if (!time)
        return Fail("clock takes a local time such as 2009-03-07T10:00:00.");
    c.device().SetLocalTime(*time);
    // Announced after the time is set, so that a window reading the clock in response finds the
    // new time. The message is posted, so the command does not wait for the windows to handle it.
    AnnounceTimeChange();
    return Ok();
}

ConsoleResult Advance(Console& c, const Args& a) {
    // A wrong argument count and text that is no number both end as nullopt, so one test covers
    // them together with negative values. Zero is accepted.
    auto ms = a.size() == 2 ? ParseNumber(a[1]) : std::nullopt;
    if (!ms || *ms < 0)
        return Fail("advance takes a number of milliseconds.");
    if (c.device().clock().mode() != ce::ClockMode::Manual)
        return Fail("advance needs the manual clock of a script.");
    // The sign was checked above; without that, -1 would become 18446744073709551615 milliseconds
    // in this cast.
    c.device().Advance(static_cast<std::uint64_t>(*ms));
    return Ok();
}

ConsoleResult Idle(Console& c, const Args&) {
    if (!c.device().WaitIdle())
        return Fail("The device did not become idle within 30 seconds.");
    return Ok();
}

ConsoleResult Reg(Console& c, const Args& a) {
    std::ostringstream out, err;
    // The word `reg` is dropped, so `reg get HKCU ...` reaches the shared registry command as `get
    // HKCU ...`. Its output is collected in strings because the console answers with one result.
    const int code = RunRegistryCommand(c.device(), Args(a.begin() + 1, a.end()), out, err);
    if (code != 0) {
        std::string message = err.str();
        // All line ends at the back of the error text go, so "No key\n\n" becomes "No key"; line
        // ends inside the text stay. Anything already written to `out` is dropped on failure.
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        return Fail(message);
    }
    return Ok(out.str());
}

ConsoleResult Rotate(Console& c, const Args& a) {
    auto size = a.size() == 2 ? ParseScreenSize(a[1]) : std::nullopt;
    if (!size)
        return Fail(SizeSentence("rotate"));
    // The size has passed ParseScreenSize, so an unsupported one is refused before the screen
    // changes.
    ce::RotateScreen(c.device(), size->first, size->second);
    return Ok();
}

ConsoleResult Shot(Console& c, const Args& a) {
    if (a.size() != 2)
        return Fail("shot takes the name of a PNG file to write.");
    // The picture is taken when the command runs; scripts that need a settled screen call `idle`
    // first.
    if (!ce::WritePng(ScreenPicture(c.device()), a[1]))
        return Fail("Cannot write \"" + a[1] + "\".");
    return Ok();
}

} // namespace

void RegisterDeviceCommands(Console& console) {
    // The size list in the help comes from the same function as the one in the refusals, so the
    // two agree.
    console.Register({"boot", "boot [WxH]\nThe first line of a script: boots the phone with that screen size. Later in a "
                              "script it boots again on the same root.\nSizes: " +
                                  SupportedScreenSizeList() + ".",
                      Boot});
    console.Register({"clock", "clock [YYYY-MM-DDTHH:MM:SS | real]\nPrints the device's local time, sets it, or "
                               "returns the device to the host's clock (a running phone only).",
                      Clock});
    console.Register({"advance", "advance MS\nMoves a script's manual clock on by MS milliseconds; timers due on the "
                                 "way fire in order.",
                      Advance});
    console.Register({"idle", "idle\nWaits until every device thread is blocked and nothing is due, up to 30 seconds.",
                      Idle});
    console.Register({"reg", "reg get|set|delete|list ROOT KEY ...\nReads and writes the device registry, as travona "
                             "reg does:\n  reg get ROOT KEY NAME\n  reg set ROOT KEY NAME dword|sz|binary VALUE\n"
                             "  reg delete ROOT KEY [NAME]\n  reg list ROOT KEY\nROOT is HKCU or HKLM.",
                      Reg});
    console.Register({"rotate", "rotate WxH\nChanges the screen size, as turning the phone does.\nSizes: " +
                                    SupportedScreenSizeList() + ".",
                      Rotate});
    console.Register({"shot", "shot FILE.png\nWrites the screen into a host file (scripts; travona ctl shot writes it "
                              "on the caller's side).",
                      Shot});
}

// The last sound the phone played, once it has played one. Last of the status lines, so that the
// lines before it keep their places.
void RegisterSoundStatus(Console& console) {
    console.AddStatusSource([](ce::Device& device) {
        // The source is asked for its lines with the device at hand. An empty vector adds no line,
        // which is how `sound` stays absent until something has played.
        std::vector<std::pair<std::string, std::string>> status;
        if (const auto sound = device.service<ce::SoundPlayer>().last())
            status.emplace_back("sound", ce::WideToUtf8(sound->path));
        return status;
    });
}

} // namespace travona
