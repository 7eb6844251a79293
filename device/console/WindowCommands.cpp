/*
 * Opens test windows, names the window at a screen point, and sends or posts messages for the
 * console. OpenWindow writes a small image file into the device's test folder, starts it as a
 * process and polls until its window shows and its first thread is blocked again, so that the
 * printed handle can be used by the next command. SendCommand and PostCommand share ParseMessage,
 * which resolves the window and checks the numbers; a send then waits a limited time for the
 * result, a post only queues the message.
 */
#include "device/console/WindowCommands.h"

#include "device/console/WindowSelector.h"
#include "device/stock/TestWindowProgram.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/HostSend.h"
#include "platform/user/User.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace travona {

namespace {

constexpr std::string_view kDefaultExe = "window.exe";
constexpr auto kWindowWait = std::chrono::seconds(10);
constexpr auto kWindowPoll = std::chrono::milliseconds(2);
constexpr std::string_view kUsage = "window open CLASS TITLE [--exstyle NUMBER] [--exe NAME] [--keep]";
// The default and the highest --timeout of a send: ten seconds and ten minutes.
constexpr auto kSendLimit = std::chrono::milliseconds(10000);
constexpr auto kLongestSendLimit = std::chrono::milliseconds(600000);

std::string Hex(ce::HWND hwnd) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", hwnd.value);
    return text;
}

// A file name of the test folder: no folder parts and nothing the device file system refuses.
bool PlainFileName(std::string_view name) {
    // The dot names mean folders and would pass the character test below. The size counts UTF-8
    // bytes, not letters.
    if (name.empty() || name == "." || name == ".." || name.size() > 200)
        return false;
    // Without the unsigned cast, the bytes of a non-ASCII letter could be negative where char is
    // signed and be refused as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    return true;
}

bool InstallTestImage(ce::Device& device, const std::u16string& devicePath) {
    // The result is ignored because the folder already exists from the second window on; if it
    // could not be made, resolving or opening the file fails below.
    ce::CreateDirectory(stock::kTestWindowFolder, nullptr);
    const auto host = device.files().Resolve(devicePath, ce::FileSystem::ResolveMode::MayCreate);
    if (!host)
        return false;
    // An image left by an earlier window of the same name is replaced, and binary mode keeps the
    // line end as written.
    std::ofstream out(*host, std::ios::binary | std::ios::trunc);
    out << "TRAVONA-IMAGE " << ce::WideToUtf8(stock::kTestWindowImage) << "\r\n";
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // reports them all.
    return static_cast<bool>(out.flush());
}

// The process's first visible top-level window, once it has made one.
ce::HWND WindowOf(ce::DWORD processId) {
    // The desktop's children are the top-level windows, walked from the front to the back, so a
    // program with several visible ones yields the frontmost. Until there is one, the null handle
    // tells the caller to keep polling.
    for (ce::HWND top = ce::GetWindow(ce::GetDesktopWindow(), ce::GW_CHILD); top; top = ce::GetWindow(top, ce::GW_HWNDNEXT)) {
        ce::DWORD owner = 0;
        ce::GetWindowThreadProcessId(top, &owner);
        if (owner == processId && ce::IsWindowVisible(top))
            return top;
    }
    return ce::HWND{};
}

// Whether the program waits again (its first thread is blocked, in its message loop): what it does
// after showing its window, such as bringing it to the front, is then done, so that a window opened
// next cannot be overtaken by it.
bool WaitsAgain(ce::Device& device, ce::DWORD processId) {
    // A process that is no longer found counts as not waiting, which leaves it to the caller's
    // exit code check to end the wait.
    const auto process = device.FindProcess(processId);
    if (!process)
        return false;
    // Process and thread state can be read only with a DeviceLockHeld, which stands for the held
    // device lock; both last until the function returns.
    std::unique_lock guard(device.lock());
    const ce::DeviceLockHeld held(device, guard);
    const auto& threads = process->state(held).threads;
    // The thread list can be empty, so this is tested before front() is used.
    return !threads.empty() && threads.front()->state(held).blocked;
}

ConsoleResult OpenWindow(Console& console, const Console::Args& args) {
    if (args.size() < 4)
        return Fail("Usage: " + std::string(kUsage) + ".");
    stock::TestWindowRequest request{ce::Utf8ToWide(args[2]), ce::Utf8ToWide(args[3]), 0, false};
    if (request.window_class.empty() || request.window_class.find(u'\u0001') != std::u16string::npos ||
        request.title.find(u'\u0001') != std::u16string::npos)
        return Fail("The window class must not be empty.");
    std::string exe(kDefaultExe);
    // The options start at 4, after `window open CLASS TITLE`. A later option overrides an earlier
    // one of the same name, and an option without its value ends in the usage text.
    for (std::size_t i = 4; i < args.size(); ++i) {
        if (args[i] == "--keep") {
            request.keep = true;
        } else if (args[i] == "--exstyle" && i + 1 < args.size()) {
            const auto style = ParseNumber(args[++i]);
            if (!style || *style < 0 || *style > 0xFFFFFFFFLL)
                return Fail("--exstyle takes a number from 0 to 0xFFFFFFFF.");
            request.ex_style = static_cast<ce::DWORD>(*style);
        } else if (args[i] == "--exe" && i + 1 < args.size()) {
            exe = args[++i];
            // The name is joined to the test folder's path below, so a folder part has to be
            // refused before anything is written.
            if (!PlainFileName(exe))
                return Fail("--exe takes a file name without a folder, such as shell32.exe.");
        } else {
            return Fail("Usage: " + std::string(kUsage) + ".");
        }
    }
    ce::Device& device = console.device();
    const std::u16string path = std::u16string(stock::kTestWindowFolder) + u"\\" + ce::Utf8ToWide(exe);
    if (!InstallTestImage(device, path))
        return Fail("Cannot make the test program \"" + exe + "\".");
    ce::PROCESS_INFORMATION info;
    const std::u16string commandLine = stock::TestWindowCommandLine(request);
    if (!ce::CreateProcess(path.c_str(), commandLine.c_str(), nullptr, nullptr, ce::FALSE, 0, nullptr, nullptr, nullptr,
                           &info))
        return Fail("Cannot start the test program \"" + exe + "\".");
    // The thread handle is not needed. The process handle stays open for the exit code checks in
    // the loop and is closed on both ways out of it.
    ce::CloseHandle(info.hThread);
    // The window is made on the program's own thread: wait (host time) until it shows and the program
    // waits for messages again, so that the next command sees it in its place, or until the program
    // has ended.
    const auto limit = std::chrono::steady_clock::now() + kWindowWait;
    ce::HWND window;
    for (;;) {
        // Looked up anew in each round, because the window of the round before may have been
        // hidden or destroyed since.
        window = WindowOf(info.dwProcessId);
        // The window is tested before the exit code and the time limit, so one that is ready in
        // the last round still counts as opened. A window that shows while its thread is still
        // busy does not end the wait.
        if (window && WaitsAgain(device, info.dwProcessId))
            break;
        ce::DWORD code = 0;
        if ((ce::GetExitCodeProcess(info.hProcess, &code) && code != ce::STILL_ACTIVE) ||
            std::chrono::steady_clock::now() > limit) {
            ce::CloseHandle(info.hProcess);
            return Fail("The test window \"" + args[3] + "\" did not open.");
        }
        std::this_thread::sleep_for(kWindowPoll);
    }
    ce::CloseHandle(info.hProcess);
    return Ok(Hex(window) + "\n");
}

// One parsed command line. Both parameters are already widened from 32 bits, so they are passed on
// as they stand.
struct MessageRequest {
    ce::HWND window;
    ce::UINT message = 0;
    ce::WPARAM wParam = 0;
    ce::LPARAM lParam = 0;
};

std::variant<MessageRequest, std::string> ParseMessage(const Console::Args& args) {
    // args[0] is the command's own name, so the same text serves send and post.
    const std::string usage = args[0] + " takes WINDOW MSG WPARAM LPARAM.";
    if (args.size() != 5)
        return usage;
    const auto window = SelectWindow(args[1]);
    if (const auto* error = std::get_if<std::string>(&window))
        return *error;
    const auto message = ParseNumber(args[2]);
    const auto wParam = ParseNumber(args[3]);
    const auto lParam = ParseNumber(args[4]);
    // The range spans both readings of a 32-bit word, signed and unsigned: -2147483648 and
    // 4294967295 pass, 4294967296 does not. The message number has no negative reading and starts
    // at 0.
    constexpr long long kLow = -0x80000000LL;
    constexpr long long kHigh = 0xFFFFFFFFLL;
    if (!message || *message < 0 || *message > kHigh || !wParam || *wParam < kLow || *wParam > kHigh || !lParam ||
        *lParam < kLow || *lParam > kHigh)
        return usage + " Each number is 32 bits.";
    // 32-bit values, as the phone passes them: -1 stays -1 and 0xFFFFFFFF reads as -1 too.
    const auto word = [](long long v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); };
    // wParam is widened with zeros and lParam with its sign. Where these types are wider than 32
    // bits, the word -1 thus becomes 0xFFFFFFFF as wParam but stays -1 as lParam.
    return MessageRequest{std::get<ce::HWND>(window), static_cast<ce::UINT>(*message),
                          static_cast<ce::WPARAM>(static_cast<std::uint32_t>(word(*wParam))),
                          static_cast<ce::LPARAM>(word(*lParam))};
}

} // namespace

// The window a tap at a screen point would reach: the deepest shown window there.
ConsoleResult WindowAt(Console& console, const Console::Args& args) {
    const auto x = args.size() == 4 ? ParseNumber(args[2]) : std::nullopt;
    const auto y = args.size() == 4 ? ParseNumber(args[3]) : std::nullopt;
    const auto& settings = console.device().settings();
    // The width and height are themselves outside: on a screen 240 wide, 239 is the last x. The
    // check also keeps the casts to LONG below from cutting a large number.
    if (!x || !y || *x < 0 || *y < 0 || *x >= settings.screen_width || *y >= settings.screen_height)
        return Fail("window at takes a point on the screen, from 0,0 to " + std::to_string(settings.screen_width - 1) +
                    "," + std::to_string(settings.screen_height - 1) + ".");
    const ce::HWND hwnd = ce::WindowFromPoint(ce::POINT{static_cast<ce::LONG>(*x), static_cast<ce::LONG>(*y)});
    // A point without a window is not an error; the command succeeds and prints nothing.
    if (!hwnd)
        return Ok();
    return Ok(WindowLine(console.device(), hwnd));
}

ConsoleResult WindowCommand(Console& console, const Console::Args& args) {
    if (args.size() >= 2 && args[1] == "open")
        return OpenWindow(console, args);
    if (args.size() >= 2 && args[1] == "at")
        return WindowAt(console, args);
    return Fail("Usage: " + std::string(kUsage) + ".");
}

// A send waits this long (host time) for a window whose thread may never answer, so that the
// console, `travona ctl` and the viewer never hang on it; --timeout makes it shorter or longer.
ConsoleResult SendCommand(Console&, const Console::Args& given) {
    // A copy, because the option may stand anywhere and is cut out, which leaves ParseMessage the
    // five words it insists on. `send --timeout 500 class:Edit 16 0 0` comes down to `send
    // class:Edit 16 0 0`, and args[1] in the messages below is then the window.
    Console::Args args = given;
    auto limit = kSendLimit;
    if (const auto option = std::find(args.begin(), args.end(), "--timeout"); option != args.end()) {
        const auto ms = option + 1 != args.end() ? ParseNumber(*(option + 1)) : std::nullopt;
        if (!ms || *ms < 1 || *ms > kLongestSendLimit.count())
            return Fail("--timeout takes milliseconds from 1 to " + std::to_string(kLongestSendLimit.count()) + ".");
        limit = std::chrono::milliseconds(*ms);
        // The check on ms has shown that a word follows the option, so both can be erased. Only
        // the first --timeout is taken out; a second makes the word count wrong and the send is
        // refused.
        args.erase(option, option + 2);
    }
    const auto request = ParseMessage(args);
    if (const auto* error = std::get_if<std::string>(&request))
        return Fail(*error);
    const auto& m = std::get<MessageRequest>(request);
    const ce::HostSendResult sent = ce::SendMessageWithin(m.window, m.message, m.wParam, m.lParam, limit);
    // Only Answered goes on past the switch; the other outcomes return their own error, so the
    // result is printed only when the window gave one.
    switch (sent.outcome) {
    case ce::HostSendResult::Outcome::Answered:
        break;
    case ce::HostSendResult::Outcome::NoWindow:
        return Fail("The window " + args[1] + " is gone.");
    case ce::HostSendResult::Outcome::TimedOut:
        return Fail("The window " + args[1] + " did not answer within " + std::to_string(limit.count()) +
                    " ms: its thread is busy or blocked. The message stays queued for it.");
    case ce::HostSendResult::Outcome::Hung:
        return Fail("The window " + args[1] + " is not answering: its thread has not taken a message sent " +
                    "to it before. Nothing was sent.");
    }
    // Cut to 32 bits and shown signed, in line with how the parameters are read: a result of
    // 0xFFFFFFFF prints as -1.
    return Ok(std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(sent.result))) + "\n");
}

ConsoleResult PostCommand(Console&, const Console::Args& args) {
    const auto request = ParseMessage(args);
    if (const auto* error = std::get_if<std::string>(&request))
        return Fail(*error);
    const auto& m = std::get<MessageRequest>(request);
    // There is no result to print: success means that the message was queued, not that the window
    // has handled it.
    if (!ce::PostMessage(m.window, m.message, m.wParam, m.lParam))
        return Fail("The window " + args[1] + " took no message.");
    return Ok();
}

void RegisterWindowCommands(Console& console) {
    console.Register({"window", "window open CLASS TITLE [--exstyle NUMBER] [--exe NAME] [--keep]\nStarts a test "
                                "window of that class and title in a program of its own and prints its handle; it logs "
                                "what it receives to messages and ends on WM_CLOSE unless --keep.\nwindow at X Y\nThe window under a "
                                "screen point, as a line of windows.",
                      WindowCommand});
    console.Register({"send", "send WINDOW MSG WPARAM LPARAM [--timeout MS]\nSends a message and prints the result. "
                              "WINDOW is a handle, class:NAME or title:TEXT, the first match in windows order. A window "
                              "that does not answer within 10 s (or MS) fails the send; one whose thread has not taken an "
                              "earlier message given up on fails at once.",
                      SendCommand});
    console.Register({"post", "post WINDOW MSG WPARAM LPARAM\nPosts a message. WINDOW is a handle, class:NAME or "
                              "title:TEXT, the first match in windows order.",
                      PostCommand});
}

} // namespace travona
