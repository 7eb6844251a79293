#pragma once
// What the folder tree reads of one folder: its sub-folders and the files the filter takes, each
// sorted without regard to case, and whether a folder holds anything worth an opening mark. The
// filter is either ".*" (every file) or a text in which a file's extension is looked up as letters,
// so ".exe" also takes "ex" and "xe": the tree has always matched that way and stored filters
// ("*.Folderonly") rely on it.

#include <string>
#include <string_view>
#include <vector>

namespace taskwarden {

inline constexpr std::u16string_view kAllFiles = u".*";

enum class FolderFiles { Listed, Omitted };

struct FolderListing {
    std::vector<std::u16string> folders;
    std::vector<std::u16string> files;
};

// The extension after the last dot, lower-cased, occurs in the filter as written. A name without an
// extension (no dot, or nothing after the last one) is taken only by ".*".
bool FilterTakes(std::u16string_view filter, std::u16string_view fileName);
// `folder` ends with a backslash or is empty for the root. A folder that cannot be searched (gone,
// or never there) lists nothing.
FolderListing ListFolder(const std::u16string& folder, std::u16string_view filter, FolderFiles files);
// A sub-folder, or a file the filter takes, whatever the tree shows of files.
bool FolderHasContent(const std::u16string& folder, std::u16string_view filter);
// Ascending, case ignored; names equal but for case keep their order.
void SortNames(std::vector<std::u16string>& names);
// The folder and the name with one backslash between them; none after a folder that ends in one.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

} // namespace taskwarden
