/*
 * Answers questions about a path by first sorting it into a kind from its attributes and
 * extension, then deriving the names, flags and icon from that kind. SHGetFileInfo drives it:
 * Examine collects the facts, the text helpers fill the caller's buffers, and ChooseIcon picks a
 * drawing together with a key. The key decides which paths share an index in the system image
 * lists, so two different drawings must not be given the same key. Icon work comes last and is
 * skipped when no icon flag is set.
 */
#include "platform/shell/ShellFileInfo.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/ImageFile.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Strings.h"
#include "platform/shell/Shortcut.h"
#include "platform/user/ImageListState.h"
#include "platform/user/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace ce {

namespace {

constexpr COLORREF kFolderFace = RGB(0xE8, 0xB8, 0x30);
constexpr COLORREF kApplicationFace = RGB(0x2B, 0x5B, 0x9B);
constexpr COLORREF kDocumentFace = RGB(0xD0, 0xD4, 0xDC);
constexpr COLORREF kCardFace = RGB(0x3C, 0x8C, 0x5A);
constexpr COLORREF kLightInk = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kDarkInk = RGB(0x30, 0x38, 0x48);
// Counts the terminator and must not exceed the length of SHFILEINFO::szTypeName, because CopyText
// trusts it as the buffer's capacity.
constexpr std::size_t kTypeNameLimit = 80;

enum class Kind { Folder, StorageCard, Shortcut, Program, Library, Document };

// The phone mounts a storage card as a folder of the root.
constexpr std::u16string_view kStorageCardName = u"storage card";

struct PathFacts {
    Kind kind = Kind::Document;
    std::u16string name;      // the last part of the path
    std::u16string extension; // lower-cased, without the dot
};

// Changes only the letters a to z; digits, accented letters and other characters pass through as
// they are.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// A folder of the root that is marked as a mount point, or named as the phone names its card.
bool IsStorageCard(const std::u16string& path, DWORD attributes) {
    std::u16string trimmed = path;
    // Lets "\Storage Card\" count the same as "\Storage Card". One character is always kept, so
    // the root itself stays "\" and is turned down below.
    while (trimmed.size() > 1 && (trimmed.back() == u'\\' || trimmed.back() == u'/'))
        trimmed.pop_back();
    const auto separator = trimmed.find_last_of(u"\\/");
    // A folder is at the root when its only separator is the leading one, or when it has none. In
    // "\My Documents\Storage Card" the last separator is at 13, so that folder is not a card.
    const bool atRoot = separator == 0 || separator == std::u16string::npos;
    if (!atRoot || trimmed.size() <= 1)
        return false;
    // The attribute is enough by itself, whatever the folder is called; the name is compared only
    // without it.
    if (attributes & FILE_ATTRIBUTE_TEMPORARY)
        return true;
    const std::u16string folded = FoldedCopy(trimmed.substr(separator == std::u16string::npos ? 0 : separator + 1));
    return folded == kStorageCardName;
}

PathFacts Examine(const std::u16string& path, DWORD attributes) {
    PathFacts facts;
    const auto slash = path.find_last_of(u"\\/");
    facts.name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    // A leading dot does not start an extension, so a file named ".lnk" is a plain document.
    // DisplayNameOf relies on this: a shortcut's name has at least one character before its
    // ".lnk".
    if (const auto dot = facts.name.rfind(u'.'); dot != std::u16string::npos && dot > 0)
        facts.extension = FoldedCopy(facts.name.substr(dot + 1));
    // The directory bit is tested before the extension, so a folder named "tools.exe" remains a
    // folder.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        facts.kind = IsStorageCard(path, attributes) ? Kind::StorageCard : Kind::Folder;
    else if (facts.extension == u"lnk")
        facts.kind = Kind::Shortcut;
    else if (facts.extension == u"exe")
        facts.kind = Kind::Program;
    else if (facts.extension == u"dll" || facts.extension == u"cpl")
        facts.kind = Kind::Library;
    return facts;
}

// Gives nothing both for a file that cannot be resolved and for text that is not a shortcut.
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
    // Drops the four characters of ".lnk", so "Notes.lnk" shows as "Notes". Other kinds keep their
    // extension.
    if (facts.kind == Kind::Shortcut)
        return facts.name.substr(0, facts.name.size() - 4);
    return facts.name;
}

std::u16string TypeNameOf(const PathFacts& facts) {
    switch (facts.kind) {
    case Kind::Folder:
        return u"Folder";
    case Kind::StorageCard:
        return u"Removable Storage";
    case Kind::Shortcut:
        return u"Shortcut";
    case Kind::Program:
        return u"Application";
    case Kind::Library:
        return facts.extension == u"cpl" ? u"Control Panel Item" : u"Application Extension";
    case Kind::Document:
        break;
    }
    // Documents are named after their extension: "txt" gives "TXT File", and no extension gives
    // just "File".
    if (facts.extension.empty())
        return u"File";
    std::u16string type;
    for (char16_t c : facts.extension)
        type += Upper(c);
    return type + u" File";
}

// The shell's icon for a path: a folder's, a storage card's, a program's own (its image's first
// icon) or the shell's application icon, a shortcut's target's, or a document's with its type's
// letter. `key` names the icon in the system image lists: paths with the same key share one index.
struct IconChoice {
    std::u16string key;
    COLORREF face = 0;
    COLORREF ink = 0;
    std::u16string glyph;

    HICON Make(int size) const { return CreateIconFromTemplate(IconTemplate{0, face, ink, glyph}, size); }
};

// `depth` counts the shortcuts already followed; outside callers start at 0.
IconChoice ChooseIcon(const std::u16string& path, const PathFacts& facts, int depth) {
    switch (facts.kind) {
    case Kind::Folder:
        return {u"folder", kFolderFace, kDarkInk, u""};
    case Kind::StorageCard:
        return {u"storage card", kCardFace, kLightInk, u"SD"};
    case Kind::Shortcut:
        // Only the first shortcut is followed. One that leads to another shortcut, or back to
        // itself, ends at the "?" icon, which keeps the recursion finite. An unreadable shortcut
        // or a missing target ends there too.
        if (depth == 0)
            if (auto shortcut = ReadShortcut(path)) {
                const DWORD attributes = GetFileAttributes(shortcut->target.c_str());
                if (attributes != INVALID_FILE_ATTRIBUTES)
                    return ChooseIcon(shortcut->target, Examine(shortcut->target, attributes), depth + 1);
            }
        return {u"unknown", kDocumentFace, kDarkInk, u"?"};
    case Kind::Program:
    case Kind::Library: {
        // The key is built from the image's name and not from the path, so paths that yield the
        // same image name share one index.
        if (const auto image = ReadImageName(CurrentDevice().files(), path))
            if (const IconTemplate* own = FirstIconTemplateOfImage(*image))
                return {u"image:" + *image, own->face, own->ink, std::u16string(own->glyph)};
        // Without an icon of its own a program is keyed by its initial: "calc.exe" and "clock.exe"
        // both get "application:C" and share an index.
        const std::u16string letter(1, facts.name.empty() ? u'?' : Upper(facts.name.front()));
        return {u"application:" + letter, kApplicationFace, kLightInk, letter};
    }
    case Kind::Document:
        break;
    }
    // The key holds the whole extension although the drawing shows one letter, so "txt" and "tif"
    // both show T but keep separate indexes.
    const std::u16string letter(1, facts.extension.empty() ? u' ' : Upper(facts.extension.front()));
    return {u"type:" + facts.extension, kDocumentFace, kDarkInk, letter};
}

void CopyText(const std::u16string& text, WCHAR* to, std::size_t capacity) {
    // One place is kept for the terminator, so a capacity of 80 takes at most 79 characters and
    // longer text is cut. A capacity of 0 would wrap the subtraction.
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
    // With SHGFI_USEFILEATTRIBUTES the path need not exist, since the caller's attributes stand in
    // for the lookup. Choosing the icon of a shortcut or program may still read files.
    if (!(flags & SHGFI_USEFILEATTRIBUTES)) {
        actual = GetFileAttributes(path);
        if (actual == INVALID_FILE_ATTRIBUTES)
            return 0;
    }
    // The structure is reset right after this, so fields that were not asked for come back with
    // their defaults. The failures above leave it untouched.
    const PathFacts facts = Examine(given, actual);
    *info = SHFILEINFO{};
    if (flags & SHGFI_DISPLAYNAME)
        CopyText(DisplayNameOf(facts), info->szDisplayName, std::size(info->szDisplayName));
    if (flags & SHGFI_TYPENAME)
        CopyText(TypeNameOf(facts), info->szTypeName, kTypeNameLimit);
    if (flags & SHGFI_ATTRIBUTES)
        info->dwAttributes = (facts.kind == Kind::Folder ? SFGAO_FOLDER : 0) | (facts.kind == Kind::Shortcut ? SFGAO_LINK : 0);
    // Returns before ChooseIcon, which may have to open a shortcut or an image.
    if (!(flags & (SHGFI_ICON | SHGFI_SYSICONINDEX)))
        return 1;
    const IconChoice icon = ChooseIcon(given, facts, 0);
    const bool small = (flags & SHGFI_SMALLICON) != 0;
    const int size = small ? SmallIconSize() : LargeIconSize();
    if (flags & SHGFI_ICON) {
        info->hIcon = icon.Make(size);
        if (!info->hIcon)
            return 0;
    }
    if (flags & SHGFI_SYSICONINDEX) {
        auto& lists = CurrentImageLists();
        const SystemImageList which = small ? SystemImageList::Small : SystemImageList::Large;
        // The list and the icon's size both follow from `small`, so they must be changed together.
        // A negative index counts as failure.
        info->iIcon = lists.SystemIndex(which, icon.key, [&] { return icon.Make(size); });
        if (info->iIcon < 0)
            return 0;
        // When both icon flags are set this handle is the answer instead of 1, and hIcon is filled
        // as well.
        return static_cast<std::uintptr_t>(lists.System(which).value);
    }
    return 1;
}

} // namespace ce
