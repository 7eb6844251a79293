/*
 * Reads folders from the device for the tree. ListFolder collects and sorts the names of one
 * folder, while FolderHasContent runs the same search only until the first entry that counts. Both
 * build their pattern with JoinPath and judge files with FilterTakes, so they agree on which files
 * match.
 */
#include "tasks/FolderListing.h"

#include "tasks/FileSearch.h"

#include "platform/kernel/Strings.h"

#include <algorithm>

namespace taskwarden {

namespace {

constexpr std::u16string_view kEverything = u"*.*";

// Were these entries counted, a folder holding nothing else would seem to have content.
bool IsDots(std::u16string_view name) { return name == u"." || name == u".."; }

} // namespace

bool FilterTakes(std::u16string_view filter, std::u16string_view fileName) {
    if (filter == kAllFiles)
        return true;
    const std::size_t dot = fileName.rfind(u'.');
    // A name ending in a dot is refused here because an empty extension would be found in any
    // filter.
    if (dot == std::u16string_view::npos || dot + 1 == fileName.size())
        return false;
    // "Setup.EXE" is looked up as "exe", which "*.exe" contains. The filter is not folded, so its
    // capitals match nothing.
    return filter.find(ce::FoldedCopy(fileName.substr(dot + 1))) != std::u16string_view::npos;
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'\\')
        path += u'\\';
    // An empty folder means the root: "" and "Windows" give "\Windows", the same as "\" and
    // "Windows".
    if (path.empty())
        path = u"\\";
    path += name;
    return path;
}

FolderListing ListFolder(const std::u16string& folder, std::u16string_view filter, FolderFiles files) {
    FolderListing listing;
    FileSearch search(JoinPath(folder, kEverything));
    // The search already holds its first entry when constructed, so Next() is called only after
    // that entry is handled.
    for (bool more = search.found_any(); more; more = search.Next()) {
        const std::u16string name = search.data().cFileName;
        if (IsDots(name))
            continue;
        if (search.data().dwFileAttributes & ce::FILE_ATTRIBUTE_DIRECTORY)
            listing.folders.push_back(name);
        else if (files == FolderFiles::Listed && FilterTakes(filter, name))
            listing.files.push_back(name);
    }
    SortNames(listing.folders);
    SortNames(listing.files);
    return listing;
}

bool FolderHasContent(const std::u16string& folder, std::u16string_view filter) {
    FileSearch search(JoinPath(folder, kEverything));
    for (bool more = search.found_any(); more; more = search.Next()) {
        // This view points into the search's own data, so it is good only until Next() overwrites
        // it.
        const std::u16string_view name = search.data().cFileName;
        if (IsDots(name))
            continue;
        if ((search.data().dwFileAttributes & ce::FILE_ATTRIBUTE_DIRECTORY) || FilterTakes(filter, name))
            return true;
    }
    return false;
}

void SortNames(std::vector<std::u16string>& names) {
    std::stable_sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return ce::CompareIgnoringCase(a, b) < 0;
    });
}

} // namespace taskwarden
