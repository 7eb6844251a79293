// `travona`: the one command that drives the emulator.

#include "device/Phone.h"
#include "device/PhoneBackend.h"
#include "device/Provisioning.h"
#include "device/ScreenPicture.h"
#include "device/console/Console.h"
#include "device/console/ScreenSizes.h"
#include "device/stock/StandInLog.h"
#include "device/tools/RegistryCommand.h"
#include "device/viewer/CtlClient.h"
#include "device/viewer/ViewerServer.h"
#include "platform/gdi/PngFile.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileSystem.h"
#include "platform/user/Screen.h"

#include "device/console/RunAtTimeCommands.h"
#include "device/tools/PackCommand.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;
using travona::Phone;

// Command lines that cannot be understood end with 2, while a handler that fails at its work
// returns 1. `run` otherwise passes on the program's own code, which may equal one of these.
constexpr int kExitUsage = 2;
constexpr int kExitTimeout = 124;
constexpr std::uint64_t kShotSettleMs = 2000;

// Tries the variables from the most specific to the most general and treats an empty one as unset.
// TRAVONA_ROOT is taken as it stands, while the others are base directories that get a directory
// of our own beneath them.
std::filesystem::path DefaultRoot() {
    if (const char* root = std::getenv("TRAVONA_ROOT"); root && *root)
        return root;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "travona";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "travona";
    return std::filesystem::current_path() / "travona-root";
}

// Where a subcommand's options may stand: anywhere, or only before its first operand, so that
// `run` and `ctl` hand what follows the program or command name on untouched.
enum class OptionPlace { Anywhere, BeforeOperands };

// The options every command shares, taken out of its arguments.
struct Common {
    std::filesystem::path root = DefaultRoot();
    // An empty optional means the option was not given, which each handler resolves in its own
    // way.
    std::optional<std::pair<int, int>> screen;
    std::optional<ce::SYSTEMTIME> clock;
    std::optional<std::string> listen;
    std::optional<double> timeout;
    bool force = false;
    bool help = false;
    // The operands in order, without the command name. Under BeforeOperands this also holds every
    // word after the first operand, options included.
    Args rest;
};

// Options end at the first word that is not one, so a program's own arguments pass untouched.
std::optional<Common> ParseCommon(const Args& args, OptionPlace place, std::string& error) {
    // On failure the result is empty and `error` holds a sentence for the user. An option given
    // twice keeps its last value. For `run --timeout 5 app.exe --force`, the timeout becomes 5,
    // app.exe ends option parsing, and --force lands in `rest` for the program.
    Common common;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps `i` past the value, so the loop does not read it again as an option or operand.
        // The next word is taken whatever it looks like, even if it starts with dashes.
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value.";
                return std::nullopt;
            }
            return args[++i];
        };
        if (options && a == "--root") {
            auto v = value("--root");
            if (!v)
                return std::nullopt;
            common.root = *v;
        } else if (options && a == "--screen") {
            auto v = value("--screen");
            if (!v)
                return std::nullopt;
            common.screen = travona::ParseScreenSize(*v);
            if (!common.screen) {
                error = "--screen takes one of the phone's screen sizes: " + travona::SupportedScreenSizeList() + ".";
                return std::nullopt;
            }
        } else if (options && a == "--clock") {
            auto v = value("--clock");
            if (!v)
                return std::nullopt;
            common.clock = travona::ParseIsoTime(*v);
            if (!common.clock) {
                error = "--clock takes a local time such as 2009-03-07T10:00:00.";
                return std::nullopt;
            }
        } else if (options && a == "--listen") {
            auto v = value("--listen");
            if (!v)
                return std::nullopt;
            common.listen = *v;
        } else if (options && a == "--timeout") {
            auto v = value("--timeout");
            if (!v)
                return std::nullopt;
            char* end = nullptr;
            const double seconds = std::strtod(v->c_str(), &end);
            // strtod stops at the first character it cannot use, so "5s" is refused because `end`
            // points at the "s". An empty value converts to 0 and falls to the last test.
            if (!end || *end || seconds <= 0) {
                error = "--timeout takes a number of seconds.";
                return std::nullopt;
            }
            common.timeout = seconds;
        } else if (options && a == "--force") {
            common.force = true;
        } else if (options && (a == "--help" || a == "-h")) {
            common.help = true;
        } else if (options && a.size() > 2 && a.rfind("--", 0) == 0) {
            // Only words longer than two characters that start with two dashes get here. A bare
            // "--" or a word such as "-1" counts as an operand.
            error = "Unknown option " + a + ".";
            return std::nullopt;
        } else {
            common.rest.push_back(a);
            if (place == OptionPlace::BeforeOperands)
                options = false;
        }
    }
    return common;
}

// Shared by the commands that construct a Phone themselves. The --clock value becomes the starting
// local time; the clock mode is a separate option, which Shot sets.
Phone::Options PhoneOptions(const Common& c) {
    Phone::Options options;
    options.root = c.root;
    options.screen = c.screen;
    options.local_time = c.clock;
    return options;
}

// The one handler that reads --force. The other handlers that call Provision directly leave its
// options at their defaults.
int Init(const Common& c) {
    travona::ProvisionOptions options;
    options.screen = c.screen;
    options.force = c.force;
    travona::Provision(c.root, options);
    std::cout << "Provisioned " << c.root.string() << "\n";
    return 0;
}

void PrintStandIns(ce::Device& device) {
    for (const auto& line : device.service<travona::StandInLog>().Lines())
        std::cout << line << "\n";
}

int Run(const Common& c) {
    if (c.rest.empty()) {
        std::cerr << "travona: run needs a program to start.\n";
        return kExitUsage;
    }
    auto options = PhoneOptions(c);
    // Keeps the start-up programs out, so the named program runs without them.
    options.start_up = false;
    Phone phone(options);
    phone.Boot();
    // The arguments become one command line, joined by single spaces: the words app.exe, /a and /b
    // start app.exe with "/a /b".
    std::string args;
    for (std::size_t i = 1; i < c.rest.size(); ++i)
        args += (i > 1 ? " " : "") + c.rest[i];
    ce::DWORD error = 0;
    auto process = phone.Start(ce::Utf8ToWide(c.rest[0]), ce::Utf8ToWide(args), &error);
    if (!process) {
        std::cerr << "travona: cannot start \"" << c.rest[0] << "\": "
                  << (error == ce::ERROR_FILE_NOT_FOUND ? "no such program on the device." : "not a program image.")
                  << "\n";
        return 1;
    }
    // Fractions of a second count down to the millisecond, so 1.5 gives 1500 ms. Without --timeout
    // the wait is still bounded, at 24 hours.
    const auto limit = c.timeout ? std::chrono::milliseconds(static_cast<long long>(*c.timeout * 1000))
                                 : std::chrono::milliseconds(std::chrono::hours(24));
    const bool ended = phone.device().WaitProcessExit(*process, limit);
    // What the program sent is handled by the stand-ins before they are read.
    phone.device().WaitIdle(std::chrono::seconds(5));
    // Printed before the time-out is reported, so a program that never ended still shows what it
    // sent.
    PrintStandIns(phone.device());
    if (!ended)
        return kExitTimeout;
    return static_cast<int>(phone.device().ExitCodeOf(*process));
}

int Shot(const Common& c) {
    if (c.rest.size() != 1) {
        std::cerr << "travona: shot needs the PNG file to write.\n";
        return kExitUsage;
    }
    // A manual clock makes the picture repeatable: the start-up programs get two seconds of device
    // time to show themselves (the lock screen appears 50 ms after it starts, and locks 50 ms later).
    auto options = PhoneOptions(c);
    // Device time now moves through Advance below rather than with the host's clock, so the
    // settling time does not depend on how fast the host is.
    options.clock = ce::ClockMode::Manual;
    // A manual clock needs a time to start from. Without --clock it is the host's current local
    // time, so two pictures can differ in the time they show; pass --clock for the same picture
    // again.
    if (!options.local_time) {
        ce::Clock host(ce::ClockMode::Real);
        options.local_time = ce::MsToSystemTime(host.LocalMs());
    }
    Phone phone(options);
    phone.Boot();
    phone.device().Advance(kShotSettleMs);
    if (!ce::WritePng(travona::ScreenPicture(phone.device()), c.rest[0])) {
        std::cerr << "travona: cannot write \"" << c.rest[0] << "\".\n";
        return 1;
    }
    return 0;
}

// Of the shared options only the root matters here. The script is opened before provisioning, so
// an unreadable file leaves the root untouched.
int Script(const Common& c) {
    if (c.rest.size() != 1) {
        std::cerr << "travona: script needs the script file.\n";
        return kExitUsage;
    }
    std::ifstream file(c.rest[0]);
    if (!file) {
        std::cerr << "travona: cannot read \"" << c.rest[0] << "\".\n";
        return 1;
    }
    travona::ProvisionOptions provision;
    travona::Provision(c.root, provision);
    return travona::Console::RunScript(file, c.root, std::cout, std::cerr);
}

int Reg(const Common& c) {
    return travona::RunRegistryCommandOnRoot(c.root, c.rest, std::cout, std::cerr);
}

// Works on the root's "fs" directory without booting a phone. Provisioning comes first, so the
// command also works on a root that was never set up.
int Path(const Common& c) {
    if (c.rest.size() != 1) {
        std::cerr << "travona: path needs one device path.\n";
        return kExitUsage;
    }
    travona::Provision(c.root, travona::ProvisionOptions{});
    ce::FileSystem files(c.root / "fs");
    ce::DWORD error = 0;
    auto host = files.Resolve(ce::Utf8ToWide(c.rest[0]), ce::FileSystem::ResolveMode::MayCreate, &error);
    // The two error codes singled out here add the hint that the path would leave the device;
    // other failures get the plain sentence.
    if (!host) {
        std::cerr << "travona: \"" << c.rest[0] << "\" is not a path on the device"
                  << (error == ce::ERROR_ACCESS_DENIED || error == ce::ERROR_INVALID_NAME ? " (it would leave the device)."
                                                                                          : ".")
                  << "\n";
        return 1;
    }
    std::cout << host->string() << "\n";
    return 0;
}

// The main thread sets everything up, then sleeps in sigwait until SIGINT or SIGTERM arrives. The
// address is parsed before the boot, so a mistyped --listen fails at once.
int Start(const Common& c) {
    // Without --listen this default-constructed address is used as it is.
    travona::viewer::ListenAddress listen;
    if (c.listen) {
        std::string error;
        auto parsed = travona::viewer::ListenAddress::Parse(*c.listen, error);
        if (!parsed) {
            std::cerr << "travona: " << error << "\n";
            return kExitUsage;
        }
        listen = *parsed;
    }
    // Only a warning: the viewer still starts on the address that was asked for.
    if (!listen.IsLoopback())
        std::cerr << "travona: warning: the viewer listens on " << listen.UrlHost()
                  << ", which other machines can reach; the token is all that keeps them out.\n";
    // Signals are taken synchronously below, so the phone's threads never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // This must come before the Phone and the server are constructed, because a new thread
    // inherits the signal mask of the thread that creates it. A thread started earlier could take
    // Ctrl+C with the default action and end the process without the orderly stop below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    Phone phone(PhoneOptions(c));
    phone.Boot();
    // The backend is built on the phone and the server on the backend. Locals are destroyed in
    // reverse, so keep this order of declaration, or one would outlive what it uses.
    travona::PhoneBackend backend(phone);
    travona::viewer::ViewerServer::Options options;
    options.root = c.root;
    options.listen = listen;
    travona::viewer::ViewerServer server(backend, options);
    // Start reports success with an empty string and failure with the reason.
    if (std::string failure = server.Start(); !failure.empty()) {
        std::cerr << "travona: " << failure << "\n";
        return 1;
    }
    // endl flushes, so the address appears even through a pipe before the thread blocks in
    // sigwait.
    std::cout << "The phone is running. Open " << server.url() << "\nPress Ctrl+C to stop it." << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    std::cout << "Stopping the phone." << std::endl;
    // The server stops while the phone and backend still exist; they are torn down on return.
    server.Stop();
    return 0;
}

// Boots nothing, since the command goes to a phone that is already running. In `ctl window open
// CLASS TITLE --keep`, parsing ends at "window", so --keep reaches the console command instead of
// being refused as unknown.
int Ctl(const Common& c) {
    return travona::viewer::RunCtl(c.root, c.rest, std::cout, std::cerr);
}

// Works on the named files alone and does not touch the device root.
int Pack(const Common& c) {
    return travona::RunPackCommand(c.rest, std::cout, std::cerr);
}

int At(const Common& c) {
    travona::Provision(c.root, travona::ProvisionOptions{});
    std::cout << travona::RunAtTimeListing(c.root);
    return 0;
}

// One row of the command table. FindSubcommand, both help printers and the dispatch in main all
// read the table, so a new command needs only a handler and a row.
struct Subcommand {
    const char* name;
    const char* synopsis;
    const char* description;
    // Handed to ParseCommon. Commands that forward words to something else need BeforeOperands, or
    // that program's options would be taken here.
    OptionPlace options;
    // The result becomes the exit code of the process. Exceptions derived from std::exception may
    // leave a handler; main reports them.
    int (*handler)(const Common&);
};

// `travona --help` lists these in this order.
constexpr Subcommand kSubcommands[] = {
    {"init", "travona init [--screen WxH] [--force]", "Provision the device root.", OptionPlace::Anywhere, Init},
    {"start", "travona start [--screen WxH] [--listen HOST:PORT]",
     "Boot the phone with its start-up programs and serve the viewer (default 127.0.0.1:8240).",
     OptionPlace::Anywhere, Start},
    {"run", "travona run [--screen WxH] [--clock ISO] [--timeout S] EXE [ARGS...]",
     "Boot headless, start one program, wait for it to end and print what the stand-ins received.\n"
     "Exits with the program's exit code, 124 on time-out.",
     OptionPlace::BeforeOperands, Run},
    {"shot", "travona shot [--screen WxH] [--clock ISO] OUT.png",
     "Boot headless with the start-up programs, let them settle and capture the screen.", OptionPlace::Anywhere,
     Shot},
    {"script", "travona script FILE", "Run a console script against a freshly booted headless device.",
     OptionPlace::Anywhere, Script},
    {"ctl", "travona ctl COMMAND...",
     "Send one console command to a running `travona start`; `travona ctl help` lists them.",
     OptionPlace::BeforeOperands, Ctl},
    {"reg", "travona reg get|set|delete|list ...",
     "Read and write the device registry:\n"
     "  reg get ROOT KEY NAME\n"
     "  reg set ROOT KEY NAME dword|sz|binary VALUE\n"
     "  reg delete ROOT KEY [NAME]\n"
     "  reg list ROOT KEY\n"
     "ROOT is HKCU or HKLM.",
     OptionPlace::Anywhere, Reg},
    {"path", "travona path DEVICE-PATH", "Print the host path of a device path.", OptionPlace::Anywhere, Path},
    {"at", "travona at", "List the pending run-at-time registrations.", OptionPlace::Anywhere, At},
    {"pack", "travona pack build MANIFEST OUT.pak | travona pack list FILE.pak", "Make and inspect skin image packs.",
     OptionPlace::Anywhere, Pack},
};

// The match is exact, including case. The result points into the static table, or is null for an
// unknown name.
const Subcommand* FindSubcommand(std::string_view name) {
    for (const Subcommand& subcommand : kSubcommands)
        if (name == subcommand.name)
            return &subcommand;
    return nullptr;
}

void PrintHelp(std::ostream& out) {
    out << "Usage: travona [--root DIR] COMMAND [OPTIONS]\n\nCommands:\n";
    for (const Subcommand& subcommand : kSubcommands)
        out << "  " << subcommand.synopsis << "\n";
    out << "\nEvery command takes --root DIR (default $TRAVONA_ROOT, else $XDG_DATA_HOME/travona, else\n"
           "~/.local/share/travona) and --help, before or after its name. `travona help COMMAND` describes one.\n";
}

void PrintUsage(const Subcommand& subcommand, std::ostream& out) {
    out << "Usage: " << subcommand.synopsis << "\n" << subcommand.description << "\n";
}

// Must name the same options for which ParseCommon reads a value. If one were missing, main would
// take its value for the command: in `--root DIR init`, DIR would be looked up as a command.
bool TakesValue(std::string_view option) {
    return option == "--root" || option == "--screen" || option == "--clock" || option == "--listen" ||
           option == "--timeout";
}

} // namespace

int main(int argc, char** argv) {
    const Args all(argv + 1, argv + argc);
    // Options may come before the command, as `git -C DIR` takes them: `travona --root DIR init`.
    std::size_t at = 0;
    // Skips the leading options to find the command. For `--root DIR --force init`, `at` goes from
    // 0 to 2 to 3, where init stands. A last option without its value pushes `at` one past the
    // size, which the check below relies on.
    while (at < all.size() && all[at].size() > 1 && all[at][0] == '-')
        at += TakesValue(all[at]) ? 2 : 1;
    // The min keeps the range valid in that overshoot case.
    const Args leading(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(at, all.size())));
    const bool askedForHelp = std::ranges::any_of(leading, [](const std::string& a) { return a == "--help" || a == "-h"; });
    if (at > all.size()) {
        std::cerr << "travona: " << all.back() << " needs a value.\n";
        return kExitUsage;
    }
    // No command was given. A bare `travona` prints the help but returns the usage code, `travona
    // --help` returns 0, and other options on their own are an error.
    if (at >= all.size()) {
        if (!leading.empty() && !askedForHelp) {
            std::cerr << "travona: the command is missing after the options; see travona --help.\n";
            return kExitUsage;
        }
        PrintHelp(std::cout);
        return askedForHelp ? 0 : kExitUsage;
    }
    const std::string command = all[at];
    // Leading options go in front of the words after the command. For `run` they thus stay ahead
    // of the program name and are still parsed, and where an option appears in both places the
    // later one wins.
    Args args(leading);
    args.insert(args.end(), all.begin() + static_cast<std::ptrdiff_t>(at) + 1, all.end());
    if (command == "help") {
        if (args.empty()) {
            PrintHelp(std::cout);
            return 0;
        }
        const Subcommand* described = args.size() == 1 ? FindSubcommand(args[0]) : nullptr;
        if (!described) {
            std::cerr << "travona: help takes the name of one command; see travona --help.\n";
            return kExitUsage;
        }
        PrintUsage(*described, std::cout);
        return 0;
    }
    const Subcommand* subcommand = FindSubcommand(command);
    if (!subcommand) {
        std::cerr << "travona: unknown command \"" << command << "\"; see travona --help.\n";
        return kExitUsage;
    }
    std::string error;
    auto common = ParseCommon(args, subcommand->options, error);
    if (!common) {
        std::cerr << "travona: " << error << "\n";
        return kExitUsage;
    }
    // Tested before the handler runs, so help needs no operands and changes nothing on disk.
    // `travona --help init` and `travona init --help` both end here.
    if (common->help) {
        PrintUsage(*subcommand, std::cout);
        return 0;
    }
    // Handlers and the code they call report failures by throwing as well as by return code; both
    // kinds end as a message or a code here instead of terminating the process.
    try {
        return subcommand->handler(*common);
    } catch (const std::exception& e) {
        std::cerr << "travona: " << e.what() << "\n";
        return 1;
    }
}
