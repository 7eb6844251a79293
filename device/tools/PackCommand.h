#pragma once
// `travona pack`: make and inspect skin image packs.
//   travona pack build MANIFEST OUT.pak
//   travona pack list FILE.pak
// The manifest names one picture per line, "ID FILE" (the file relative to the manifest); an RGBA
// PNG's alpha channel becomes the entry's mask, an RGB PNG has none.

#include <iosfwd>
#include <string>
#include <vector>

namespace travona {

// `args` are the words after "pack". Returns the exit code; errors are one sentence on `err`.
int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace travona
