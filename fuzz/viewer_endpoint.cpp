// `travona ctl` finds the running phone through the files the viewer leaves in the device root. An
// old boot, a crash or a hand edit can leave anything there; whatever the files hold, reading them
// must end without fault and give an endpoint `ctl` can connect to: a port, one line of host and a
// token.
//
// The input is the token, port and host files' bytes, apart at each ASCII record separator.

#include "device/viewer/ViewerEndpoint.h"
#include "fuzz/ScratchRoot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using travona::viewer::ViewerEndpoint;

constexpr char kSeparator = '\x1e';

void Require(bool condition) {
    if (!condition)
        std::abort();
}

bool OneLine(const std::string& text) {
    return text.find('\n') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::ScratchRoot root("viewer-endpoint");
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // A file whose part is missing is not written at all.
    for (const char* name :
         {ViewerEndpoint::TOKEN_FILE, ViewerEndpoint::PORT_FILE, ViewerEndpoint::HOST_FILE}) {
        if (rest.empty())
            break;
        const auto end = rest.find(kSeparator);
        const std::string_view part = rest.substr(0, end);
        std::ofstream(root.path() / name, std::ios::binary)
            .write(part.data(), static_cast<std::streamsize>(part.size()));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    const auto endpoint = ViewerEndpoint::Read(root.path());
    if (!endpoint)
        return 0;
    Require(endpoint->port() != 0 && !endpoint->token().empty() && !endpoint->host().empty());
    Require(OneLine(endpoint->token()) && OneLine(endpoint->host()));
    return 0;
}
