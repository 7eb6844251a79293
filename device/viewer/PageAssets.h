#pragma once
// The viewer's page, built into the program from device/viewer/page/ so that `travona` stands alone
// and serves nothing it did not ship with.

#include <optional>
#include <span>
#include <string_view>

namespace travona::viewer {

struct PageAsset {
    std::string_view content_type;
    std::span<const unsigned char> bytes;
};

// The file of the page named `name` ("index.html", "viewer.css", "viewer.js"), if the page has it.
std::optional<PageAsset> FindPageAsset(std::string_view name);

} // namespace travona::viewer
