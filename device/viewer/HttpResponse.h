#pragma once
// One answer of the viewer's server, put on the wire in one piece: a status line, the headers and the
// body go out in a single write, so the client never waits on a delayed acknowledgement in between.

#include <string>
#include <utility>
#include <vector>

namespace travona::viewer {

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType;
    std::string body;

    void SetHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
    void SetContent(std::string text, std::string type) {
        body = std::move(text);
        contentType = std::move(type);
    }

    // The bytes to send; `head` leaves the body out but keeps its length, as an answer to HEAD does.
    enum class Body { Include, Omit };
    std::string Serialize(const std::vector<std::pair<std::string, std::string>>& defaults, bool keepAlive,
                          Body body = Body::Include) const;

    static const char* Reason(int status);
};

} // namespace travona::viewer
