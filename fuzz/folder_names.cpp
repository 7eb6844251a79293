// The folder tree lists whatever names the device's folders hold, and filters them by a text that a
// settings page gives. Whatever the names and the filter, filtering, sorting and joining must end
// without fault: ".*" takes every name, a name taken otherwise has an extension found in the filter,
// a sort keeps every name and leaves them in order, and a join puts one backslash between folder
// and name.

#include "tasks/FolderListing.h"

#include "platform/kernel/Strings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Little-endian UTF-16 units; a zero unit ends one text.
std::vector<std::u16string> Texts(const std::uint8_t* data, std::size_t size) {
    std::vector<std::u16string> texts(1);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0)
            texts.emplace_back();
        else
            texts.back() += unit;
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::u16string> texts = Texts(data, size);
    const std::u16string filter = texts.front();
    std::vector<std::u16string> names(texts.begin() + 1, texts.end());
    for (const std::u16string& name : names) {
        Require(taskwarden::FilterTakes(taskwarden::kAllFiles, name));
        if (taskwarden::FilterTakes(filter, name)) {
            const std::size_t dot = name.rfind(u'.');
            Require(filter == taskwarden::kAllFiles ||
                    (dot != std::u16string::npos && dot + 1 < name.size() &&
                     filter.find(ce::FoldedCopy(std::u16string_view(name).substr(dot + 1))) != std::u16string::npos));
        }
        const std::u16string joined = taskwarden::JoinPath(filter, name);
        Require(joined.ends_with(name));
        const std::size_t head = joined.size() - name.size();
        Require(head >= 1 && joined[head - 1] == u'\\');
        Require(head < 2 || joined[head - 2] != u'\\' || filter.ends_with(u"\\\\"));
    }
    std::vector<std::u16string> sorted = names;
    taskwarden::SortNames(sorted);
    Require(std::is_permutation(sorted.begin(), sorted.end(), names.begin(), names.end()));
    Require(std::is_sorted(sorted.begin(), sorted.end(), [](const std::u16string& a, const std::u16string& b) {
        return ce::CompareIgnoringCase(a, b) < 0;
    }));
    return 0;
}
