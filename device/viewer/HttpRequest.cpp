/*
 * Parses one HTTP/1.x request from the bytes received so far. HttpRequest::Read keeps no state
 * between calls: it starts from the first byte each time and reports that more is needed, that the
 * request is refused with a status, or that it is complete and how many bytes it used. It finds
 * the end of the head first, then checks the request line, the headers and the body length in that
 * order, so a request is refused before its body is awaited. The accessors look up the decoded
 * parameters and the headers, the latter without regard to case.
 */
#include "device/viewer/HttpRequest.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace travona::viewer {

namespace {

constexpr int BAD_REQUEST = 400;
constexpr int PAYLOAD_TOO_LARGE = 413;
constexpr int HEADERS_TOO_LARGE = 431;
constexpr int NOT_IMPLEMENTED = 501;
constexpr int VERSION_NOT_SUPPORTED = 505;

// Changes ASCII letters only and ignores the locale, so header names compare the same on every
// host.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The empty text is no token, which refuses a header line that begins with its colon.
bool IsToken(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, IsTokenChar);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes %XY escapes (and, in a query, '+' for a blank); nothing when an escape is broken or the
// text would hold a zero byte, which no name or value here may carry.
std::optional<std::string> Decode(std::string_view text, bool plusIsBlank) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must be inside the text: "%4" is refused, while "%41" gives 4 * 16 + 1 =
            // 65, 'A'.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            c = static_cast<char>(high * 16 + low);
            // Skips the two digits, so what an escape produced is not decoded again: "%2541"
            // becomes "%41" and stays so.
            i += 2;
        } else if (c == '+' && plusIsBlank) {
            c = ' ';
        }
        // Tested after decoding, so "%00" is caught as well as a raw zero byte.
        if (c == '\0')
            return std::nullopt;
        decoded.push_back(c);
    }
    return decoded;
}

// Gives at least one part, even for empty text, which is why Read may use lines.front().
// Neighbouring separators give an empty part between them. The parts are views into the caller's
// text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

HttpReading Refuse(int status) {
    HttpReading reading;
    reading.progress = HttpRequest::Progress::Refused;
    reading.status = status;
    return reading;
}

} // namespace

// Orders by the same folding that SameNoCase uses, so "Host" and "HOST" count as one key.
bool HttpRequest::NoCase::operator()(std::string_view a, std::string_view b) const {
    return std::ranges::lexicographical_compare(a, b, [](char x, char y) { return Lower(x) < Lower(y); });
}

HttpReading HttpRequest::Read(std::string_view bytes, std::size_t maxBody) {
    // A client may send blank lines between requests.
    std::size_t start = 0;
    while (start < bytes.size() && (bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    // Finds the first empty line, ended by LF or CRLF. The pair holds the newline that ends the
    // last head line and the start of the body: "GET / HTTP/1.1\r\n\r\n" has its first newline at
    // 15 and gives {15, 18}.
    const auto headEnd = [&]() -> std::optional<std::pair<std::size_t, std::size_t>> {
        for (std::size_t i = start; i < bytes.size(); ++i) {
            if (bytes[i] != '\n')
                continue;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                return std::pair{i, i + 2};
            if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n')
                return std::pair{i, i + 3};
        }
        return std::nullopt;
    }();
    if (!headEnd)
        // Allowing for the blank line that would end it, so a head read in pieces fares as one read whole.
        return bytes.size() - start > MAX_HEAD + 3 ? Refuse(HEADERS_TOO_LARGE) : HttpReading{};
    if (headEnd->first - start > MAX_HEAD)
        return Refuse(HEADERS_TOO_LARGE);

    std::vector<std::string_view> lines;
    for (auto line : Split(bytes.substr(start, headEnd->first - start), '\n')) {
        // The head is split at LF, so a CRLF line still carries its CR here; exactly one is
        // dropped.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // A lone CR could end a line for one reader and not for another.
        if (line.find('\r') != std::string_view::npos)
            return Refuse(BAD_REQUEST);
        lines.push_back(line);
    }

    HttpRequest request;
    const auto requestLine = Split(lines.front(), ' ');
    // Two blanks in a row make a fourth, empty part and are refused. The target must be a path, so
    // "*" or a full URL is refused too.
    if (requestLine.size() != 3 || !IsToken(requestLine[0]) || !requestLine[1].starts_with('/'))
        return Refuse(BAD_REQUEST);
    const std::string_view version = requestLine[2];
    if (!version.starts_with("HTTP/"))
        return Refuse(BAD_REQUEST);
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return Refuse(VERSION_NOT_SUPPORTED);
    request.m_method = std::string(requestLine[0]);

    const std::string_view target = requestLine[1];
    const auto question = target.find('?');
    // Cut at '?' before decoding, so "%3F" stays part of the path. '+' means a blank only in the
    // query.
    auto path = Decode(target.substr(0, question), false);
    if (!path)
        return Refuse(BAD_REQUEST);
    request.m_path = std::move(*path);
    if (question != std::string_view::npos) {
        // Pairs are separated before they are decoded, so "a=1%262" is one parameter with the
        // value "1&2". A name without '=' gets an empty value, and in "a=1=2" the value is "1=2".
        for (const auto pair : Split(target.substr(question + 1), '&')) {
            if (pair.empty())
                continue;
            const auto equals = pair.find('=');
            auto name = Decode(pair.substr(0, equals), true);
            auto value = Decode(equals == std::string_view::npos ? "" : pair.substr(equals + 1), true);
            if (!name || !value)
                return Refuse(BAD_REQUEST);
            request.m_params.emplace(std::move(*name), std::move(*value));
        }
    }

    if (lines.size() - 1 > MAX_HEADERS)
        return Refuse(HEADERS_TOO_LARGE);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto colon = lines[i].find(':');
        // No blank before the colon and no folded continuation lines: both let two readers disagree.
        if (colon == std::string_view::npos || !IsToken(lines[i].substr(0, colon)))
            return Refuse(BAD_REQUEST);
        request.m_headers.emplace(std::string(lines[i].substr(0, colon)),
                                  std::string(Trim(lines[i].substr(colon + 1))));
    }

    // With transfer codings refused, Content-Length is the only thing that sets where the body
    // ends.
    if (request.HeaderCount("Transfer-Encoding") != 0)
        return Refuse(NOT_IMPLEMENTED);
    // Stays 0 without a Content-Length, which means an empty body.
    std::size_t length = 0;
    if (request.HeaderCount("Content-Length") != 0) {
        const auto [first, last] = request.m_headers.equal_range("Content-Length");
        const std::string& text = first->second;
        // Repeats must match as text: "5" and "5" pass, "5" and "05" do not.
        if (std::any_of(std::next(first), last, [&](const auto& entry) { return entry.second != text; }))
            return Refuse(BAD_REQUEST);
        const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), length);
        // from_chars takes no sign or leading blank for an unsigned number, and the `end` test
        // refuses leftovers such as "5x". A number too big for size_t is well formed but too
        // large, hence the different status.
        if (text.empty() || status != std::errc() || end != text.data() + text.size())
            return status == std::errc::result_out_of_range ? Refuse(PAYLOAD_TOO_LARGE) : Refuse(BAD_REQUEST);
        if (length > maxBody)
            return Refuse(PAYLOAD_TOO_LARGE);
    }

    // HTTP/1.1 stays open unless told to close, HTTP/1.0 closes unless told to stay. On 1.1 a
    // "keep-alive" is ignored, so it cannot undo a "close".
    request.m_keepAlive = version == "HTTP/1.1";
    const auto [first, last] = request.m_headers.equal_range("Connection");
    for (auto entry = first; entry != last; ++entry)
        for (const auto option : Split(entry->second, ',')) {
            if (SameNoCase(Trim(option), "close"))
                request.m_keepAlive = false;
            else if (SameNoCase(Trim(option), "keep-alive") && version == "HTTP/1.0")
                request.m_keepAlive = true;
        }

    const std::size_t bodyStart = headEnd->second;
    // The head's end lies within `bytes`, so the subtraction cannot wrap, whereas adding `length`
    // to `bodyStart` could for a huge `maxBody`.
    if (bytes.size() - bodyStart < length) {
        HttpReading reading;
        const auto expect = request.Header("Expect");
        // Set only while body bytes are missing, and again on each read until they are all there.
        reading.wantsContinue = expect && SameNoCase(*expect, "100-continue");
        return reading;
    }
    request.m_body = std::string(bytes.substr(bodyStart, length));
    HttpReading reading;
    reading.progress = Progress::Complete;
    // Counted from the start of `bytes`, skipped blank lines included; whatever follows belongs to
    // the next request.
    reading.consumed = bodyStart + length;
    reading.request = std::move(request);
    return reading;
}

std::size_t HttpRequest::HeaderCount(std::string_view name) const {
    return m_headers.count(name);
}

std::optional<std::string> HttpRequest::Header(std::string_view name) const {
    const auto found = m_headers.lower_bound(name);
    // lower_bound gives the first entry not ordered before `name`; if `name` still orders before
    // it, the header is absent.
    return found == m_headers.end() || NoCase{}(name, found->first) ? std::nullopt : std::optional(found->second);
}

std::size_t HttpRequest::ParamCount(std::string_view name) const {
    return m_params.count(name);
}

std::optional<std::string> HttpRequest::Param(std::string_view name) const {
    const auto found = m_params.lower_bound(name);
    // Parameter names are compared exactly, so case matters here, unlike in Header.
    return found == m_params.end() || found->first != name ? std::nullopt : std::optional(found->second);
}

} // namespace travona::viewer
