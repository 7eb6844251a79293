#pragma once
// The device's file system as a tree that reads one folder at a time, the first time its branch is
// opened. It serves the folder dialog (folders only) and the item chooser's "Files" (folders and the
// files a filter takes; only a file can be chosen).

#include "platform/ui/TreeCtrl.h"

#include <string>

namespace taskwarden {

enum class FoldersOnly { No, Yes };

class CFolderTree : public ce::ui::CTreeCtrl {
public:
    CFolderTree() = default;
    ~CFolderTree() override;

    // Stores the filter (".*" or extension letters, FolderListing.h) and the folders-only flag,
    // attaches the shell's small icons, inserts the root "\" and opens it. False when the icons or
    // the root cannot be had.
    bool Setup(std::u16string filter, FoldersOnly foldersOnly);
    // Releases the icons and deletes every item; Setup may follow again.
    void Teardown();

    // The caret item's path, or empty when there is none, or when files are listed and the caret is
    // on a folder or a storage card: only a file can be chosen then.
    std::u16string SelectedPath() const;
    // The texts from the root down joined by backslashes, with one at the start. Cut at the
    // platform's MAX_PATH - 1 characters.
    std::u16string ItemPath(ce::HTREEITEM item) const;

    const std::u16string& filter() const { return m_filter; }
    FoldersOnly folders_only() const { return m_foldersOnly; }

protected:
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;

private:
    enum class Kind { Openable, Leaf }; // a folder with content; a file or an empty folder

    void OnItemExpanding(const ce::NMTREEVIEW& notice);
    void Fill(ce::HTREEITEM item);
    void InsertName(ce::HTREEITEM parent, const std::u16string& name, Kind kind);
    // Whole, uncut: whether it fits decides if the branch is read at all.
    std::u16string FullItemPath(ce::HTREEITEM item) const;

    std::u16string m_filter;
    FoldersOnly m_foldersOnly = FoldersOnly::Yes;
    std::u16string m_currentFolder;
    ce::HIMAGELIST m_images;
    int m_folderIcon = -1;
};

} // namespace taskwarden
