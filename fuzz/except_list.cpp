// Fuzzes the exception list reader: the count against the bytes, record layout, name termination and
// both lookups.

#include "tasks/ExceptionList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const taskwarden::ExceptionList list = taskwarden::ParseExceptionList({data, size});
    if (!list.empty() && size < 4 + 532 * list.size())
        __builtin_trap();
    for (const auto& record : list) {
        if (record.Name().size() >= taskwarden::ExceptionRecord::kNameUnits)
            __builtin_trap();
        taskwarden::HiddenFromTasks(list, record.Name());
        taskwarden::SparedFromClose(list, record.Name());
    }
    taskwarden::SparedFromClose(list, u"Notes");
    return 0;
}
