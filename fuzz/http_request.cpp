// Every byte a client sends the viewer goes through the request reader first, before the token is
// checked. Whatever arrives, reading must end without fault, and what it says must hold together: a
// whole request never claims more bytes than it was given nor a body over the limit; the bytes it
// consumed read as the same request on their own; any shorter beginning of them reads as not yet
// complete, never as refused (so a request that comes a byte at a time is read as one sent at once).

#include "device/viewer/HttpRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using travona::viewer::HttpRequest;

constexpr std::size_t MAX_BODY = 1024;

void Check(bool promise) {
    if (!promise)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto reading = HttpRequest::Read(bytes, MAX_BODY);
    switch (reading.progress) {
    case HttpRequest::Progress::Refused:
        Check(reading.status >= 400 && reading.status < 600);
        return 0;
    case HttpRequest::Progress::Incomplete:
        Check(!reading.request);
        return 0;
    case HttpRequest::Progress::Complete:
        break;
    }
    Check(reading.request.has_value());
    Check(reading.consumed > 0 && reading.consumed <= size);
    const auto& request = *reading.request;
    Check(request.body().size() <= MAX_BODY);
    Check(request.path().starts_with('/'));
    Check(request.path().find('\0') == std::string::npos);

    const auto again = HttpRequest::Read(bytes.substr(0, reading.consumed), MAX_BODY);
    Check(again.progress == HttpRequest::Progress::Complete && again.consumed == reading.consumed);
    Check(again.request->method() == request.method() && again.request->path() == request.path() &&
          again.request->body() == request.body() && again.request->keepAlive() == request.keepAlive());
    for (const std::size_t cut : {reading.consumed / 2, reading.consumed - 1}) {
        const auto partial = HttpRequest::Read(bytes.substr(0, cut), MAX_BODY);
        Check(partial.progress == HttpRequest::Progress::Incomplete);
    }
    return 0;
}
