/*
 * Turns an answer held as plain fields into the bytes of an HTTP/1.1 response. Serialize writes
 * the status line with the phrase from Reason, then the caller's default headers, the answer's
 * own, and the framing headers worked out from the body and the connection's fate. It changes
 * nothing in the object, so one answer can be serialized more than once.
 */
#include "device/viewer/HttpResponse.h"

namespace travona::viewer {

namespace {

constexpr int NO_CONTENT = 204;
constexpr int NOT_MODIFIED = 304;

} // namespace

const char* HttpResponse::Reason(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
    }
}

std::string HttpResponse::Serialize(const std::vector<std::pair<std::string, std::string>>& defaults,
                                    bool keepAlive, Body include) const {
    std::string out;
    out.reserve(256 + body.size());
    out += "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    for (const auto& [name, value] : defaults)
        out += name + ": " + value + "\r\n";
    for (const auto& [name, value] : headers)
        out += name + ": " + value + "\r\n";
    if (!contentType.empty())
        out += "Content-Type: " + contentType + "\r\n";
    // A 204 or 304 has no body, and saying it has a length of zero is not allowed either.
    if (status != NO_CONTENT && status != NOT_MODIFIED)
        out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    // With a 1200-byte body, Omit still announces Content-Length: 1200 above but stops after the
    // blank line. A 204 or 304 drops its body even under Include, to agree with the missing
    // length.
    if (include == Body::Include && status != NO_CONTENT && status != NOT_MODIFIED)
        out += body;
    return out;
}

} // namespace travona::viewer
