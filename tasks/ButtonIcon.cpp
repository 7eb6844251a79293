#include "tasks/ButtonIcon.h"

#include "platform/shell/ShellFileInfo.h"
#include "platform/user/Module.h"
#include "platform/user/Resources.h"

namespace taskwarden {

namespace {

constexpr const char16_t* kShellLibrary = u"shellres.dll";
constexpr ce::WORD kShellStandInIcon = 8209;

std::u16string_view Trim(std::u16string_view text) {
    constexpr std::u16string_view kBlanks = u" \t";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::u16string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The C library's reading of a decimal number: leading blanks, digits up to the first other
// character, kept to 16 bits.
std::uint16_t DecimalIndex(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // Text without a leading digit gives 0. Larger numbers wrap at 16 bits: "65537" is read as 1,
    // and "65536" as 0, which then selects the shell's icon.
    std::uint16_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = static_cast<std::uint16_t>(value * 10 + (text[i] - u'0'));
    return value;
}

// A library loaded for its resources, freed with the object.
class DataFile {
public:
    explicit DataFile(const std::u16string& path)
        : m_module(ce::LoadLibraryEx(path.c_str(), ce::HANDLE{}, ce::LOAD_LIBRARY_AS_DATAFILE)) {}
    ~DataFile() {
        if (m_module)
            ce::FreeLibrary(m_module);
    }
    // A copy would free the same module a second time.
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    ce::HMODULE get() const { return m_module; }

private:
    ce::HMODULE m_module;
};

ce::HICON IconOf(ce::HMODULE module, ce::WORD id, int size) {
    return ce::LoadImage(module, ce::MAKEINTRESOURCE(id), ce::IMAGE_ICON, size, size, 0);
}

} // namespace

// The quotes go first, so that the blanks inside them can be trimmed from each half. With quotes
// around it, \Windows\app.exe, -101 gives the file \Windows\app.exe and the index 101.
IconReference ParseIconValue(std::u16string_view value) {
    if (value.starts_with(u'"'))
        value.remove_prefix(1);
    if (value.ends_with(u'"'))
        value.remove_suffix(1);
    IconReference reference;
    const std::size_t comma = value.find(u',');
    std::u16string_view index = value;
    if (comma != std::u16string_view::npos) {
        reference.file = std::u16string(Trim(value.substr(0, comma)));
        index = value.substr(comma + 1);
    }
    index = Trim(index);
    if (index.starts_with(u'-'))
        index.remove_prefix(1);
    reference.index = DecimalIndex(index);
    return reference;
}

ce::HICON LoadButtonIcon(std::u16string_view value, int size) {
    const IconReference reference = ParseIconValue(value);
    // A value without a comma names no file; the shell has no icon for an empty name.
    if (reference.file.empty())
        return {};
    if (reference.index == 0) {
        ce::SHFILEINFO info;
        if (!ce::SHGetFileInfo(reference.file.c_str(), 0, &info, sizeof info, ce::SHGFI_ICON | ce::SHGFI_SMALLICON))
            return {};
        return info.hIcon;
    }
    const DataFile file(reference.file);
    if (!file.get())
        return {};
    if (const ce::HICON icon = IconOf(file.get(), reference.index, size))
        return icon;
    const DataFile shell(kShellLibrary);
    return shell.get() ? IconOf(shell.get(), kShellStandInIcon, size) : ce::HICON{};
}

} // namespace taskwarden
