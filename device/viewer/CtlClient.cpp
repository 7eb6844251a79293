/*
 * Talks over HTTP to the phone whose address and token a root holds. Send posts a console command
 * and sorts the outcome into an answer or a reason why there was none; Execute reduces that to an
 * answer or a sentence, and ScreenPng fetches the picture in the same style. RunCtl is the command
 * line on top: it reads the endpoint, picks the request, and sends the result to a stream or a
 * local file. A new connection object with the token header is made for each request.
 */
#include "device/viewer/CtlClient.h"

#include "device/viewer/ViewerServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace travona::viewer {

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
// Apart from the answer timeout, which can be minutes: an address that does not accept a
// connection should be noticed soon.
constexpr time_t CONNECT_SECONDS = 2;
constexpr int HTTP_OK = 200;
constexpr int HTTP_BAD_REQUEST = 400;
constexpr int HTTP_FORBIDDEN = 403;

httplib::Client Connect(const ViewerEndpoint& endpoint, std::chrono::milliseconds answerTimeout) {
    // An IPv6 address has colons of its own, so it is bracketed to keep them apart from a port:
    // "::1" becomes "[::1]".
    const bool v6 = endpoint.host().find(':') != std::string::npos;
    httplib::Client client(v6 ? "[" + endpoint.host() + "]" : endpoint.host(), endpoint.port());
    client.set_connection_timeout(CONNECT_SECONDS);
    client.set_read_timeout(answerTimeout);
    client.set_default_headers({{ViewerServer::TOKEN_HEADER, endpoint.token()}});
    return client;
}

std::string Unreachable(const ViewerEndpoint& endpoint, httplib::Error error) {
    const std::string where = endpoint.host() + ":" + std::to_string(endpoint.port());
    // Nothing listens where the files say: the phone ended without removing them (killed, or the
    // machine went down), and the next `travona start` replaces them.
    if (error == httplib::Error::Connection)
        return "no phone is running at " + where + "; the one that was stopped without clearing its files. "
               "Start one with `travona start`.";
    return "no phone answers at " + where + "; start one with `travona start`.";
}

// Trailing newlines are cut so that the reason fits a one-line message: status 403 with the body
// "no\n" ends in "(403): no", with an empty body in "(403).".
std::string Refused(const httplib::Result& result) {
    std::string reason = result->body;
    while (!reason.empty() && reason.back() == '\n')
        reason.pop_back();
    return "the phone refused the request (" + std::to_string(result->status) + ")" +
           (reason.empty() ? "." : ": " + reason);
}

} // namespace

CtlClient::CtlClient(ViewerEndpoint endpoint, std::chrono::milliseconds answerTimeout)
    : m_endpoint(std::move(endpoint)), m_answerTimeout(answerTimeout) {}

CtlClient::Sent CtlClient::Send(const std::vector<std::string>& args) const {
    auto client = Connect(m_endpoint, m_answerTimeout);
    const auto result =
        client.Post("/api/command", nlohmann::json{{"args", args}}.dump(), "application/json");
    Sent sent;
    if (!result) {
        // Only a failed connection proves that nobody is there. Other errors, a read timeout among
        // them, may come from a live phone and count as NoAnswer, which keeps the registry command
        // from writing beside it.
        sent.unreached =
            result.error() == httplib::Error::Connection ? Unreached::NothingListens : Unreached::NoAnswer;
        sent.failure = Unreachable(m_endpoint, result.error());
        return sent;
    }
    // Status 400 passes like 200 because a refused command may still bring a JSON answer with its
    // text.
    if (result->status != HTTP_OK && result->status != HTTP_BAD_REQUEST) {
        sent.unreached = result->status == HTTP_FORBIDDEN ? Unreached::NotThisPhone : Unreached::NoAnswer;
        sent.failure = Refused(result);
        return sent;
    }
    // With exceptions off, malformed JSON gives a discarded value, which is not an object and
    // fails the first test. Each contains() must stay before its lookup, as operator[] on a const
    // object requires the key to exist.
    const auto answer = nlohmann::json::parse(result->body, nullptr, false);
    if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean() ||
        !answer.contains("text") || !answer["text"].is_string()) {
        // `unreached` keeps its default, NoAnswer: something did reply, so the phone cannot be
        // taken for dead.
        sent.failure = "the phone's answer could not be read.";
        return sent;
    }
    sent.answer = CommandResult{answer["ok"].get<bool>(), answer["text"].get<std::string>()};
    return sent;
}

// `failure` is written only when there is no answer. A command the phone refused is still an
// answer, with `ok` false.
std::optional<CommandResult> CtlClient::Execute(const std::vector<std::string>& args,
                                                std::string& failure) const {
    auto sent = Send(args);
    if (!sent.answer)
        failure = std::move(sent.failure);
    return sent.answer;
}

std::optional<std::vector<std::uint8_t>> CtlClient::ScreenPng(std::string& failure) const {
    auto client = Connect(m_endpoint, m_answerTimeout);
    const auto result = client.Get("/api/screen");
    if (!result) {
        failure = Unreachable(m_endpoint, result.error());
        return std::nullopt;
    }
    // Unlike Send this takes 200 alone, since other bodies hold a message and not a picture.
    if (result->status != HTTP_OK) {
        failure = Refused(result);
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(result->body.begin(), result->body.end());
}

int RunCtl(const std::filesystem::path& root, const std::vector<std::string>& args, std::ostream& out,
           std::ostream& err) {
    if (args.empty()) {
        err << "travona ctl: give a console command, such as `travona ctl status`.\n";
        return EXIT_USAGE;
    }
    auto endpoint = ViewerEndpoint::Read(root);
    if (!endpoint) {
        err << "travona ctl: no phone is running on " << root.string()
            << "; start one with `travona start`.\n";
        return EXIT_FAILED;
    }
    const CtlClient client(std::move(*endpoint));
    std::string failure;
    if (args.front() == "shot") {
        if (args.size() != 2) {
            err << "travona ctl: shot takes one file name, such as `travona ctl shot out.png`.\n";
            return EXIT_USAGE;
        }
        // Fetched before the file is opened, so a failed request does not truncate an existing
        // picture.
        const auto png = client.ScreenPng(failure);
        if (!png) {
            err << "travona ctl: " << failure << "\n";
            return EXIT_FAILED;
        }
        std::ofstream file(args[1], std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        // Closing flushes the buffer, so the test below also sees a write that fails only then, as
        // on a full disk.
        file.close();
        if (!file) {
            err << "travona ctl: cannot write " << args[1] << ".\n";
            return EXIT_FAILED;
        }
        return EXIT_OK;
    }
    // A recording's script is written where `ctl` runs, as a shot is.
    const bool recordToFile = args.size() == 3 && args[0] == "record" && args[1] == "stop";
    // The file name stays here: `record stop out.txt` sends just "record" and "stop". Without a
    // file name the script is printed like any other answer.
    const auto answer = client.Execute(recordToFile ? std::vector<std::string>{"record", "stop"} : args, failure);
    if (answer && answer->ok && recordToFile) {
        std::ofstream file(args[2], std::ios::binary | std::ios::trunc);
        file << answer->text;
        file.close();
        if (!file) {
            // The text goes to `err` as well, because the phone has already stopped recording and
            // this is the copy at hand.
            err << "travona ctl: cannot write " << args[2] << "; the recording was:\n" << answer->text;
            return EXIT_FAILED;
        }
        return EXIT_OK;
    }
    if (!answer) {
        err << "travona ctl: " << failure << "\n";
        return EXIT_FAILED;
    }
    auto& stream = answer->ok ? out : err;
    stream << answer->text;
    if (!answer->text.empty() && answer->text.back() != '\n')
        stream << '\n';
    return answer->ok ? EXIT_OK : EXIT_FAILED;
}

} // namespace travona::viewer
