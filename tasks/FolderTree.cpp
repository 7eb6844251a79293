/*
 * Shows the device's folders as a tree whose branches are read when first opened. Setup inserts
 * the root and expands it; the control's expanding notice comes back through OnWndMsg to
 * OnItemExpanding, and Fill lists the folder and inserts its names. Items store no path: it is
 * rebuilt from the texts of an item and its parents. Fill leaves the folder being read in
 * m_currentFolder for InsertName, and the filter and mode must be set before the first expansion.
 */
#include "tasks/FolderTree.h"

#include "tasks/FolderListing.h"

#include "platform/kernel/FileApi.h"
#include "platform/shell/ShellFileInfo.h"
#include "platform/user/Cursor.h"

#include <array>
#include <vector>

namespace taskwarden {

namespace {

constexpr std::u16string_view kRoot = u"\\";
// MAX_PATH includes the terminating zero, so the longest text is one unit shorter.
constexpr std::size_t kPathLimit = ce::MAX_PATH - 1;
constexpr ce::LPARAM kOpenableData = 0;
constexpr ce::LPARAM kLeafData = 1;
// What the shell calls the places a file cannot be chosen as.
constexpr std::array<std::u16string_view, 2> kNotFiles = {u"Folder", u"Removable Storage"};

// The busy indicator for as long as a branch is read.
class WaitCursor {
public:
    // SetCursor returns the cursor it replaces, which the destructor puts back on every way out of
    // the scope.
    WaitCursor() : m_previous(ce::SetCursor(ce::LoadCursor(ce::HINSTANCE{}, ce::IDC_WAIT))) {}
    ~WaitCursor() { ce::SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    ce::HCURSOR m_previous;
};

// Gives -1 when the shell knows nothing of the path; InsertName takes any negative index as a
// reason to leave the item out.
int SmallIconIndex(const std::u16string& path, ce::UINT extra) {
    ce::SHFILEINFO info;
    if (!ce::SHGetFileInfo(path.c_str(), 0, &info, sizeof info, ce::SHGFI_SYSICONINDEX | ce::SHGFI_SMALLICON | extra))
        return -1;
    return info.iIcon;
}

} // namespace

CFolderTree::~CFolderTree() {
    // Teardown sends messages to the control, so it runs only while the window still exists.
    if (m_hWnd && ce::IsWindow(m_hWnd))
        Teardown();
}

// Starts from an empty tree, so it can be called again with another filter. False means that the
// shell gave no image list or the root could not be inserted.
bool CFolderTree::Setup(std::u16string filter, FoldersOnly foldersOnly) {
    Teardown();
    m_filter = std::move(filter);
    m_foldersOnly = foldersOnly;
    ce::SHFILEINFO info;
    // With SHGFI_SYSICONINDEX the return value is the system image list itself, and info.iIcon is
    // the root's index in it.
    const auto list = ce::SHGetFileInfo(kRoot.data(), 0, &info, sizeof info, ce::SHGFI_SYSICONINDEX | ce::SHGFI_SMALLICON);
    if (!list)
        return false;
    m_images = ce::HIMAGELIST{static_cast<std::uint32_t>(list)};
    SetImageList(m_images, ce::TVSIL_NORMAL);
    ce::TVINSERTSTRUCT insert;
    insert.hParent = ce::TVI_ROOT;
    insert.hInsertAfter = ce::TVI_LAST;
    // The item structure takes a writable pointer, so the constant is copied first.
    std::u16string text(kRoot);
    insert.item.mask = ce::TVIF_TEXT | ce::TVIF_IMAGE | ce::TVIF_SELECTEDIMAGE | ce::TVIF_CHILDREN | ce::TVIF_PARAM;
    insert.item.pszText = text.data();
    insert.item.iImage = info.iIcon;
    insert.item.iSelectedImage = info.iIcon;
    // Claims children before there are any, which gives the root its opening mark.
    insert.item.cChildren = 1;
    insert.item.lParam = kOpenableData;
    const ce::HTREEITEM root = InsertItem(&insert);
    if (!root)
        return false;
    // Fill is called only from the expanding notice, so this expansion is what reads the top
    // level.
    Expand(root, ce::TVE_EXPAND);
    return true;
}

void CFolderTree::Teardown() {
    // The shell's list is shared by every program: it is let go, never destroyed.
    if (m_images)
        SetImageList(ce::HIMAGELIST{}, ce::TVSIL_NORMAL);
    m_images = {};
    // The cached index belongs to the list just let go, so the next tree asks for it again.
    m_folderIcon = -1;
    DeleteAllItems();
}

// Climbs from the item to the root, then joins the texts in reverse. The root's text is itself a
// backslash, so "\", "Windows" and "Fonts" become "\Windows\Fonts" without a doubled separator.
std::u16string CFolderTree::FullItemPath(ce::HTREEITEM item) const {
    std::vector<std::u16string> parts;
    for (ce::HTREEITEM at = item; at; at = GetParentItem(at))
        parts.push_back(GetItemText(at));
    std::u16string path;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (!path.empty() && path.back() != u'\\')
            path += u'\\';
        path += *part;
    }
    if (path.empty() || path.front() != u'\\')
        path.insert(path.begin(), u'\\');
    return path;
}

// Cuts the path to the platform's limit for callers that want a result in any case; Fill uses the
// full path so that it can refuse one that is too long.
std::u16string CFolderTree::ItemPath(ce::HTREEITEM item) const {
    std::u16string path = FullItemPath(item);
    if (path.size() > kPathLimit)
        path.resize(kPathLimit);
    return path;
}

std::u16string CFolderTree::SelectedPath() const {
    const ce::HTREEITEM caret = GetSelectedItem();
    if (!caret)
        return {};
    std::u16string path = ItemPath(caret);
    // When files can be picked, a selected folder or storage card gives an empty path. If the
    // shell cannot name the type, the path is returned unchecked.
    if (m_foldersOnly == FoldersOnly::No) {
        ce::SHFILEINFO info;
        if (ce::SHGetFileInfo(path.c_str(), 0, &info, sizeof info, ce::SHGFI_TYPENAME)) {
            // Ensures a terminator before the view measures the text.
            info.szTypeName[std::size(info.szTypeName) - 1] = u'\0';
            const std::u16string_view type = info.szTypeName;
            for (std::u16string_view notFile : kNotFiles)
                if (type == notFile)
                    return {};
        }
    }
    return path;
}

bool CFolderTree::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    // The tree's notifications go to its parent, which reflects them back with this base added to
    // the message number.
    if (message == ce::ui::WM_REFLECT_BASE + ce::WM_NOTIFY) {
        const auto* header = reinterpret_cast<const ce::NMHDR*>(lParam);
        if (header && header->code == ce::TVN_ITEMEXPANDING) {
            OnItemExpanding(*reinterpret_cast<const ce::NMTREEVIEW*>(lParam));
            result = 0;
            return true;
        }
    }
    return CTreeCtrl::OnWndMsg(message, wParam, lParam, result);
}

void CFolderTree::OnItemExpanding(const ce::NMTREEVIEW& notice) {
    // The mask keeps the two low bits, which hold the action, so a collapse that carries further
    // flags is still recognised.
    if ((notice.action & ce::TVE_TOGGLE) == ce::TVE_COLLAPSE)
        return;
    Fill(notice.itemNew.hItem);
}

void CFolderTree::Fill(ce::HTREEITEM item) {
    // A folder is read once: what appears in it later shows only in a new tree.
    if (!item || GetChildItem(item))
        return;
    const WaitCursor busy;
    std::u16string folder = FullItemPath(item);
    // A path the platform cannot hold is never searched cut short, where it might name another
    // folder: the branch opens empty.
    if (folder.size() > kPathLimit)
        return;
    if (GetItemData(item) == kOpenableData && folder.back() != u'\\')
        folder += u'\\';
    // InsertName builds each child's path from this member, so it is set before the loops.
    m_currentFolder = folder;
    const FolderListing listing =
        ListFolder(folder, m_filter, m_foldersOnly == FoldersOnly::Yes ? FolderFiles::Omitted : FolderFiles::Listed);
    // Redrawing stays off during the insertions, so the control does not repaint for each item.
    SetRedraw(ce::FALSE);
    // Each sub-folder is searched briefly to decide its mark. Matching files count even when the
    // tree omits files, so a folder holding only such files is marked openable and opens empty.
    for (const std::u16string& name : listing.folders)
        InsertName(item, name, FolderHasContent(JoinPath(folder, name), m_filter) ? Kind::Openable : Kind::Leaf);
    for (const std::u16string& name : listing.files)
        InsertName(item, name, Kind::Leaf);
    SetRedraw(ce::TRUE);
}

void CFolderTree::InsertName(ce::HTREEITEM parent, const std::u16string& name, Kind kind) {
    if (name == u"." || name == u"..")
        return;
    const std::u16string path = JoinPath(m_currentFolder, name);
    int icon = -1;
    if (kind == Kind::Openable) {
        // The first openable folder's icon serves all later ones, which saves a shell query for
        // each. Leaves, including folders without content, are asked about one by one.
        if (m_folderIcon < 0)
            m_folderIcon = SmallIconIndex(path, 0);
        icon = m_folderIcon;
    } else {
        icon = SmallIconIndex(path, ce::SHGFI_TYPENAME);
    }
    // No icon, no item: a name the shell cannot tell about (gone meanwhile) is left out.
    if (icon < 0)
        return;
    std::u16string text = name;
    ce::TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = kind == Kind::Openable ? ce::TVI_SORT : ce::TVI_LAST;
    insert.item.mask = ce::TVIF_TEXT | ce::TVIF_IMAGE | ce::TVIF_SELECTEDIMAGE | ce::TVIF_CHILDREN | ce::TVIF_PARAM;
    insert.item.pszText = text.data();
    insert.item.iImage = icon;
    insert.item.iSelectedImage = icon;
    insert.item.cChildren = kind == Kind::Openable ? 1 : 0;
    // Fill reads this value back through GetItemData to tell an openable folder from a leaf.
    insert.item.lParam = kind == Kind::Openable ? kOpenableData : kLeafData;
    InsertItem(&insert);
}

} // namespace taskwarden
