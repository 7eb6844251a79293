// Fuzzes the home application list reader and its writer: splitting lines and fields from bytes in
// the device's code pages, and reading back what was written.

#include "tasks/AppletTarget.h"
#include "tasks/HomeList.h"

#include "platform/kernel/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (unsigned codePage : {1252u, 1251u, ce::CP_UTF8}) {
        const taskwarden::HomeList list = taskwarden::ParseHomeList(bytes, codePage);
        for (const auto& entry : list) {
            if (entry.name.size() > 259 || entry.target.size() > 259 ||
                entry.name.find(u'\0') != std::u16string::npos || entry.target.find(u'\0') != std::u16string::npos)
                __builtin_trap();
            if (auto applet = taskwarden::AppletTarget::Parse(entry.target))
                taskwarden::AppletTarget::Parse(applet->Format());
        }
        // What is written reads back as as many lines.
        if (taskwarden::ParseHomeList(taskwarden::FormatHomeList(list, codePage), codePage).size() != list.size())
            __builtin_trap();
    }
    return 0;
}
