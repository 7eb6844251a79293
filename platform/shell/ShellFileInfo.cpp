#include "platform/shell/ShellFileInfo.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/ImageFile.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Strings.h"
#include "platform/shell/Shortcut.h"
#include "platform/user/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace ce {

namespace {

constexpr COLORREF kFolderFace = RGB(0xE8, 0xB8, 0x30);
constexpr COLORREF kApplicationFace = RGB(0x2B, 0x5B, 0x9B);
constexpr COLORREF kDocumentFace = RGB(0xD0, 0xD4, 0xDC);
constexpr COLORREF kLightInk = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kDarkInk = RGB(0x30, 0x38, 0x48);
constexpr std::size_t kTypeNameLimit = 80;

enum class Kind { Folder, Shortcut, Program, Library, Document };

struct PathFacts {
    Kind kind = Kind::Document;
    std::u16string name;      // the last part of the path
    std::u16string extension; // lower-cased, without the dot
};

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

PathFacts Examine(const std::u16string& path, DWORD attributes) {
    PathFacts facts;
    const auto slash = path.find_last_of(u"\\/");
    facts.name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    if (const auto dot = facts.name.rfind(u'.'); dot != std::u16string::npos && dot > 0)
        facts.extension = FoldedCopy(facts.name.substr(dot + 1));
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        facts.kind = Kind::Folder;
    else if (facts.extension == u"lnk")
        facts.kind = Kind::Shortcut;
    else if (facts.extension == u"exe")
        facts.kind = Kind::Program;
    else if (facts.extension == u"dll" || facts.extension == u"cpl")
        facts.kind = Kind::Library;
    return facts;
}

std::optional<Shortcut> ReadShortcut(const std::u16string& path) {
    const auto host = CurrentDevice().files().Resolve(path, FileSystem::ResolveMode::MustExist);
    if (!host)
        return std::nullopt;
    std::ifstream in(*host, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseShortcut(text.str());
}

std::u16string DisplayNameOf(const PathFacts& facts) {
    if (facts.kind == Kind::Shortcut)
        return facts.name.substr(0, facts.name.size() - 4);
    return facts.name;
}

std::u16string TypeNameOf(const PathFacts& facts) {
    switch (facts.kind) {
    case Kind::Folder:
        return u"Folder";
    case Kind::Shortcut:
        return u"Shortcut";
    case Kind::Program:
        return u"Application";
    case Kind::Library:
        return facts.extension == u"cpl" ? u"Control Panel Item" : u"Application Extension";
    case Kind::Document:
        break;
    }
    if (facts.extension.empty())
        return u"File";
    std::u16string type;
    for (char16_t c : facts.extension)
        type += Upper(c);
    return type + u" File";
}

// The shell's icon for a path: a folder, a program's own (its image's first icon) or the shell's
// application icon, a shortcut's target's, or a document's with its type's letter.
HICON IconOf(const std::u16string& path, const PathFacts& facts, int size, int depth) {
    switch (facts.kind) {
    case Kind::Folder:
        return CreateIconFromTemplate(IconTemplate{0, kFolderFace, kDarkInk, u""}, size);
    case Kind::Shortcut:
        if (depth == 0)
            if (auto shortcut = ReadShortcut(path)) {
                const DWORD attributes = GetFileAttributes(shortcut->target.c_str());
                if (attributes != INVALID_FILE_ATTRIBUTES)
                    return IconOf(shortcut->target, Examine(shortcut->target, attributes), size, depth + 1);
            }
        return CreateIconFromTemplate(IconTemplate{0, kDocumentFace, kDarkInk, u"?"}, size);
    case Kind::Program:
    case Kind::Library: {
        if (const auto image = ReadImageName(CurrentDevice().files(), path))
            if (const IconTemplate* own = FirstIconTemplateOfImage(*image))
                return CreateIconFromTemplate(*own, size);
        const std::u16string letter(1, facts.name.empty() ? u'?' : Upper(facts.name.front()));
        return CreateIconFromTemplate(IconTemplate{0, kApplicationFace, kLightInk, letter}, size);
    }
    case Kind::Document:
        break;
    }
    const std::u16string letter(1, facts.extension.empty() ? u' ' : Upper(facts.extension.front()));
    return CreateIconFromTemplate(IconTemplate{0, kDocumentFace, kDarkInk, letter}, size);
}

void CopyText(const std::u16string& text, WCHAR* to, std::size_t capacity) {
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), n, to);
    to[n] = 0;
}

} // namespace

std::uintptr_t SHGetFileInfo(LPCWSTR path, DWORD attributes, SHFILEINFO* info, UINT infoSize, UINT flags) {
    if (!path || !info || infoSize < sizeof(SHFILEINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string given(path);
    DWORD actual = attributes;
    if (!(flags & SHGFI_USEFILEATTRIBUTES)) {
        actual = GetFileAttributes(path);
        if (actual == INVALID_FILE_ATTRIBUTES)
            return 0;
    }
    const PathFacts facts = Examine(given, actual);
    *info = SHFILEINFO{};
    if (flags & SHGFI_DISPLAYNAME)
        CopyText(DisplayNameOf(facts), info->szDisplayName, std::size(info->szDisplayName));
    if (flags & SHGFI_TYPENAME)
        CopyText(TypeNameOf(facts), info->szTypeName, kTypeNameLimit);
    if (flags & SHGFI_ATTRIBUTES)
        info->dwAttributes = (facts.kind == Kind::Folder ? SFGAO_FOLDER : 0) | (facts.kind == Kind::Shortcut ? SFGAO_LINK : 0);
    if (flags & SHGFI_ICON) {
        const int size = (flags & SHGFI_SMALLICON) ? SmallIconSize() : LargeIconSize();
        info->hIcon = IconOf(given, facts, size, 0);
        if (!info->hIcon)
            return 0;
    }
    return 1;
}

} // namespace ce
