// Executables and libraries in the device file system are image files that anyone may overwrite.
// Whatever a file holds, reading its image name must end without fault and give a lower-case name of
// printable characters, or nothing.

#include "fuzz/ScratchRoot.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {
void Require(bool condition) {
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::ScratchRoot root("image-file");
    {
        std::ofstream out(root.path() / "program.exe", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const ce::FileSystem files(root.path());
    const auto name = ce::ReadImageName(files, u"\\program.exe");
    if (!name)
        return 0;
    Require(!name->empty());
    for (char16_t c : *name)
        Require(c > 0x20 && c < 0x7F && !(c >= u'A' && c <= u'Z'));
    return 0;
}
