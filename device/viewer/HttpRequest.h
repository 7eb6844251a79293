#pragma once
// One HTTP/1.1 request as the viewer's server reads it off a connection: the request line, the
// headers (names compared without case), the query's parameters and a body of a stated length. The
// reader takes the bytes received so far and says whether a whole request is there, more is needed,
// or the bytes can never be a request the viewer takes.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace travona::viewer {

struct HttpReading;

class HttpRequest {
  public:
    static constexpr std::size_t MAX_HEAD = 16 * 1024;
    static constexpr std::size_t MAX_HEADERS = 100;

    enum class Progress { Incomplete, Complete, Refused };

    // Reads the first request in `bytes`; a body longer than `maxBody` is refused with 413.
    static HttpReading Read(std::string_view bytes, std::size_t maxBody);

    const std::string& method() const { return m_method; }
    const std::string& path() const { return m_path; }
    const std::string& body() const { return m_body; }
    // HTTP/1.1 keeps the connection unless the client says close; HTTP/1.0 only if it asks.
    bool keepAlive() const { return m_keepAlive; }

    std::size_t HeaderCount(std::string_view name) const;
    // The first value of the header, if it has one.
    std::optional<std::string> Header(std::string_view name) const;
    std::size_t ParamCount(std::string_view name) const;
    std::optional<std::string> Param(std::string_view name) const;

  private:
    struct NoCase {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    std::string m_method;
    std::string m_path;
    std::string m_body;
    bool m_keepAlive = true;
    std::multimap<std::string, std::string, NoCase> m_headers;
    std::multimap<std::string, std::string, std::less<>> m_params;
};

struct HttpReading {
    HttpRequest::Progress progress = HttpRequest::Progress::Incomplete;
    std::size_t consumed = 0;   // bytes of the buffer that made the request (Complete)
    int status = 0;             // the answer for a refusal (Refused)
    bool wantsContinue = false; // the head is in, the body is not, and the client waits for 100
    std::optional<HttpRequest> request;
};

} // namespace travona::viewer
