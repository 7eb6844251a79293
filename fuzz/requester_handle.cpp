// The picture chooser's command line is written by the program that starts it. Whatever the line
// holds, reading the requester's window handle from it must end without fault, and blanks before the
// number must not change it.

#include "contactpicture/RequesterHandle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One unit per byte, so that digits, signs and blanks are easy to reach; then as UTF-16.
    std::u16string narrow(data, data + size);
    std::u16string wide;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        wide.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    for (const std::u16string& line : {narrow, wide})
        if (facefetch::ParseRequesterHandle(line) != facefetch::ParseRequesterHandle(u" \t" + line))
            std::abort();
    return 0;
}
