/*
 * Shows a tree of items as rows that can be opened, shut, scrolled and selected. m_items owns the
 * items by handle, m_roots and each item's children give their order, and Relayout flattens the
 * open branches into m_visible, the row list that painting, hit testing, keys and scrolling work
 * on. Code that adds, removes, opens or resizes items must call Relayout before m_visible is used
 * again. Taps, keys and messages meet in OnExpand and OnSelectItem, which ask the parent, change
 * the state and then notify it. The selection lives in m_caret, not in the items' state bits.
 */
#include "platform/user/TreeView.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Strings.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/ControlSupport.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"

#include <algorithm>
#include <utility>

namespace ce {

namespace {

constexpr int kRowHeight = 18; // at the first scale
constexpr int kIndent = 16;
constexpr int kImageGap = 2;   // between an item's image and its text
constexpr int kButton = 9;
constexpr int kTextMargin = 3;
constexpr int kSideStep = 8;

// capacity includes the terminator: "Documents" into 5 places gives "Docu".
void CopyOut(const std::u16string& text, LPWSTR buffer, int capacity) {
    if (!buffer || capacity <= 0)
        return;
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity - 1));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
}

bool SortsBefore(const std::u16string& a, const std::u16string& b) { return CompareIgnoringCase(a, b) < 0; }

HTREEITEM ItemOf(LPARAM lParam) { return HTREEITEM{static_cast<std::uint32_t>(lParam)}; }
LRESULT ResultOf(HTREEITEM item) { return static_cast<LRESULT>(item.value); }

} // namespace

TreeView::TreeView(HWND hwnd) : CommonControl(hwnd), m_rowHeight(kRowHeight * controls::Scale()) {}

LRESULT TreeView::OnCreate() {
    Relayout();
    return 0;
}

LRESULT TreeView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TVM_INSERTITEM:
        return OnInsertItem(reinterpret_cast<const TVINSERTSTRUCT*>(lParam));
    case TVM_DELETEITEM:
        return OnDeleteItem(ItemOf(lParam));
    case TVM_EXPAND:
        return OnExpand(static_cast<UINT>(wParam), ItemOf(lParam));
    case TVM_GETITEMRECT:
        return OnGetItemRect(wParam != 0, reinterpret_cast<RECT*>(lParam));
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(m_items.size());
    case TVM_GETNEXTITEM:
        return OnGetNextItem(static_cast<UINT>(wParam), ItemOf(lParam));
    case TVM_SELECTITEM:
        return wParam == TVGN_CARET ? OnSelectItem(ItemOf(lParam)) : FALSE;
    case TVM_HITTEST:
        return OnHitTest(reinterpret_cast<TVHITTESTINFO*>(lParam));
    case TVM_ENSUREVISIBLE:
        return OnEnsureVisible(ItemOf(lParam));
    case TVM_GETITEM:
        return OnGetItem(reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM:
        return OnSetItem(reinterpret_cast<const TVITEM*>(lParam));
    case TVM_GETIMAGELIST:
        return static_cast<int>(wParam) == TVSIL_NORMAL  ? static_cast<LRESULT>(m_images.value)
               : static_cast<int>(wParam) == TVSIL_STATE ? static_cast<LRESULT>(m_stateImages.value)
                                                         : 0;
    case TVM_SETIMAGELIST:
        return OnSetImageList(static_cast<int>(wParam), HIMAGELIST{static_cast<std::uint32_t>(lParam)});
    default:
        return CommonControl::OnMessage(message, wParam, lParam);
    }
}

LRESULT TreeView::OnSetImageList(int which, HIMAGELIST list) {
    HIMAGELIST* slot = which == TVSIL_NORMAL ? &m_images : which == TVSIL_STATE ? &m_stateImages : nullptr;
    if (!slot)
        return 0;
    const HIMAGELIST previous = std::exchange(*slot, list);
    int cx = 0;
    int cy = 0;
    const int base = kRowHeight * controls::Scale();
    // The row height follows the normal images alone, even when the state list was set, and does
    // not drop below the base: at scale 1 images 16 high keep rows at 18, while 32 gives 34.
    m_rowHeight = ImageList_GetIconSize(m_images, &cx, &cy) ? std::max(base, cy + 2) : base;
    Relayout();
    return static_cast<LRESULT>(previous.value);
}

void TreeView::OnFontChanged() {
    // Widths are cached per item, so a new font makes them all stale, and Relayout needs fresh
    // ones for m_width.
    for (auto& [handle, item] : m_items)
        item.text_width = MeasureText(item.text);
    Relayout();
}

void TreeView::OnDoubleClick(POINT) {
    if (m_caret)
        OnExpand(TVE_TOGGLE, m_caret);
}

TreeView::Item* TreeView::Find(HTREEITEM item) {
    auto it = m_items.find(item.value);
    return it == m_items.end() ? nullptr : &it->second;
}

const TreeView::Item* TreeView::Find(HTREEITEM item) const {
    auto it = m_items.find(item.value);
    return it == m_items.end() ? nullptr : &it->second;
}

// A null or unknown parent yields m_roots, so callers that must tell the two apart check with Find
// first. The reference points into the parent's item and dies with it.
std::vector<HTREEITEM>& TreeView::SiblingsOf(HTREEITEM parent) {
    Item* p = Find(parent);
    return p ? p->children : m_roots;
}

const std::vector<HTREEITEM>& TreeView::SiblingsOf(HTREEITEM parent) const {
    const Item* p = Find(parent);
    return p ? p->children : m_roots;
}

LRESULT TreeView::OnInsertItem(const TVINSERTSTRUCT* insert) {
    if (!insert)
        return 0;
    const HTREEITEM parent = insert->hParent == TVI_ROOT ? HTREEITEM{} : insert->hParent;
    // An unknown parent is refused here because SiblingsOf would quietly take it for the root.
    if (parent && !Find(parent))
        return 0;
    Item item;
    item.parent = parent;
    const TVITEM& from = insert->item;
    if (from.mask & TVIF_TEXT)
        item.text = from.pszText ? std::u16string(from.pszText) : std::u16string();
    if (from.mask & TVIF_PARAM)
        item.data = from.lParam;
    // TVIS_SELECTED is dropped, as OnGetItem works it out from m_caret; a stored copy could mark a
    // second item as selected.
    if (from.mask & TVIF_STATE)
        item.state = from.state & from.stateMask & ~TVIS_SELECTED;
    if (from.mask & TVIF_IMAGE)
        item.image = from.iImage;
    if (from.mask & TVIF_SELECTEDIMAGE)
        item.selected_image = from.iSelectedImage;
    if (from.mask & TVIF_CHILDREN)
        item.children_flag = from.cChildren;
    item.text_width = MeasureText(item.text);
    const HTREEITEM handle{m_nextHandle++};
    std::vector<HTREEITEM>& siblings = SiblingsOf(parent);
    auto at = siblings.end();
    if (insert->hInsertAfter == TVI_FIRST) {
        at = siblings.begin();
    } else if (insert->hInsertAfter == TVI_SORT) {
        // Goes before the first sibling that sorts after it, so equal texts keep their order of
        // arrival: "Fig" lands between "apple" and "Pear". This counts on siblings that are
        // already sorted.
        at = std::find_if(siblings.begin(), siblings.end(),
                          [&](HTREEITEM s) { return SortsBefore(item.text, Find(s)->text); });
    } else if (insert->hInsertAfter != TVI_LAST) {
        // An hInsertAfter that is not among these siblings appends the item.
        auto after = std::find(siblings.begin(), siblings.end(), insert->hInsertAfter);
        at = after == siblings.end() ? siblings.end() : after + 1;
    }
    siblings.insert(at, handle);
    m_items.emplace(handle.value, std::move(item));
    Relayout();
    return ResultOf(handle);
}

LRESULT TreeView::OnDeleteItem(HTREEITEM item) {
    // A null handle clears the whole tree, just as TVI_ROOT does.
    if (item == TVI_ROOT || !item) {
        m_items.clear();
        m_roots.clear();
        m_caret = HTREEITEM{};
        Relayout();
        return TRUE;
    }
    Item* found = Find(item);
    if (!found)
        return FALSE;
    std::erase(SiblingsOf(found->parent), item);
    // The list grows while it is walked, so children are gathered level by level until the branch
    // is exhausted. An index is used because insert can move the elements. Nothing is erased yet,
    // as Find must still reach the children.
    std::vector<HTREEITEM> doomed{item};
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (const Item* d = Find(doomed[i]))
            doomed.insert(doomed.end(), d->children.begin(), d->children.end());
        if (m_caret == doomed[i])
            m_caret = HTREEITEM{};
    }
    for (HTREEITEM h : doomed)
        m_items.erase(h.value);
    // m_visible still names the erased items, and OnPaint and OnHitTest use Find's result
    // unchecked, so the list must be rebuilt now.
    Relayout();
    return TRUE;
}

LRESULT TreeView::OnExpand(UINT action, HTREEITEM item) {
    Item* found = Find(item);
    if (!found)
        return FALSE;
    const bool expanded = (found->state & TVIS_EXPANDED) != 0;
    // TVE_TOGGLE is the bits of TVE_COLLAPSE and TVE_EXPAND together, so the mask drops any
    // further flags. Toggling an open item gives expand false; asking for the state it already has
    // returns FALSE without a notification.
    const UINT what = action & TVE_TOGGLE;
    const bool expand = what == TVE_TOGGLE ? !expanded : what == TVE_EXPAND;
    if (what == 0 || expand == expanded)
        return FALSE;
    // The parent may refuse with a nonzero answer, or use this moment to add the children, which
    // is why the test for an empty branch comes after it.
    if (Notify(TVN_ITEMEXPANDING, expand ? TVE_EXPAND : TVE_COLLAPSE, HTREEITEM{}, item))
        return FALSE;
    found = Find(item); // the parent may have changed the tree while it was told
    if (!found)
        return FALSE;
    // A branch that was to open but has nothing in it loses its opening mark, as an empty folder's.
    if (expand && found->children.empty()) {
        found->children_flag = 0;
        Relayout();
        return FALSE;
    }
    found->state = expand ? found->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE : found->state & ~TVIS_EXPANDED;
    // A caret inside a collapsed branch moves up to the branch.
    if (!expand)
        for (HTREEITEM p = Find(m_caret) ? Find(m_caret)->parent : HTREEITEM{}; p; p = Find(p) ? Find(p)->parent : HTREEITEM{})
            if (p == item) {
                // The branch is already marked shut and OnSelectItem opens only the parents of its
                // item, so this does not open it again. The walk ends here because the
                // notifications can change the tree under it.
                OnSelectItem(item);
                break;
            }
    Relayout();
    Notify(TVN_ITEMEXPANDED, expand ? TVE_EXPAND : TVE_COLLAPSE, HTREEITEM{}, item);
    return TRUE;
}

LRESULT TreeView::OnGetItem(TVITEM* item) const {
    if (!item)
        return FALSE;
    const Item* found = Find(item->hItem);
    if (!found)
        return FALSE;
    if (item->mask & TVIF_TEXT)
        CopyOut(found->text, item->pszText, item->cchTextMax);
    // The selected bit is added from m_caret before the mask applies, so a caller sees it only
    // when it asks for it.
    if (item->mask & TVIF_STATE)
        item->state = (found->state | (item->hItem == m_caret ? TVIS_SELECTED : 0)) & item->stateMask;
    if (item->mask & TVIF_PARAM)
        item->lParam = found->data;
    if (item->mask & TVIF_IMAGE)
        item->iImage = found->image;
    if (item->mask & TVIF_SELECTEDIMAGE)
        item->iSelectedImage = found->selected_image;
    // Real children outweigh the flag, which counts only while the item has none.
    if (item->mask & TVIF_CHILDREN)
        item->cChildren = found->children.empty() ? found->children_flag : 1;
    return TRUE;
}

LRESULT TreeView::OnSetItem(const TVITEM* item) {
    if (!item)
        return FALSE;
    Item* found = Find(item->hItem);
    if (!found)
        return FALSE;
    if (item->mask & TVIF_TEXT) {
        found->text = item->pszText ? std::u16string(item->pszText) : std::u16string();
        found->text_width = MeasureText(found->text);
    }
    if (item->mask & TVIF_PARAM)
        found->data = item->lParam;
    if (item->mask & TVIF_IMAGE)
        found->image = item->iImage;
    if (item->mask & TVIF_SELECTEDIMAGE)
        found->selected_image = item->iSelectedImage;
    if (item->mask & TVIF_CHILDREN)
        found->children_flag = item->cChildren;
    if (item->mask & TVIF_STATE) {
        // Bits outside the mask are kept: a mask of TVIS_BOLD with state 0 clears bold and leaves
        // an open branch open. Selection cannot be changed this way.
        const UINT mask = item->stateMask & ~TVIS_SELECTED;
        found->state = (found->state & ~mask) | (item->state & mask);
    }
    Relayout();
    return TRUE;
}

LRESULT TreeView::OnGetNextItem(UINT relation, HTREEITEM item) const {
    auto next = [&](int step) -> HTREEITEM {
        const Item* found = Find(item);
        if (!found)
            return HTREEITEM{};
        const auto& siblings = SiblingsOf(found->parent);
        const auto it = std::find(siblings.begin(), siblings.end(), item);
        const auto index = (it - siblings.begin()) + step;
        return index >= 0 && index < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[static_cast<std::size_t>(index)]
                                                                                  : HTREEITEM{};
    };
    auto visible = [&](int step) -> HTREEITEM {
        // An item in a shut branch has index -1, and adding 1 would give row 0, so the index
        // itself is tested as well as the sum.
        const int index = VisibleIndex(item) + step;
        return VisibleIndex(item) >= 0 && index >= 0 && index < static_cast<int>(m_visible.size())
                   ? m_visible[static_cast<std::size_t>(index)]
                   : HTREEITEM{};
    };
    switch (relation) {
    case TVGN_ROOT: return m_roots.empty() ? 0 : ResultOf(m_roots.front());
    case TVGN_NEXT: return ResultOf(next(1));
    case TVGN_PREVIOUS: return ResultOf(next(-1));
    case TVGN_PARENT: return Find(item) ? ResultOf(Find(item)->parent) : 0;
    case TVGN_CHILD: {
        const auto& children = (item == TVI_ROOT || !item) ? m_roots : SiblingsOf(item);
        // SiblingsOf answers an unknown handle with m_roots, so without this test a stale handle
        // would get the first root as its child.
        if (item && item != TVI_ROOT && !Find(item))
            return 0;
        return children.empty() ? 0 : ResultOf(children.front());
    }
    case TVGN_FIRSTVISIBLE:
        // First visible is the top row on screen, while next and previous visible walk the whole
        // row list, even the part scrolled out of view.
        return m_top < static_cast<int>(m_visible.size()) ? ResultOf(m_visible[static_cast<std::size_t>(m_top)]) : 0;
    case TVGN_NEXTVISIBLE: return ResultOf(visible(1));
    case TVGN_PREVIOUSVISIBLE: return ResultOf(visible(-1));
    case TVGN_CARET: return ResultOf(m_caret);
    default: return 0;
    }
}

// A null item is allowed and clears the selection. Selecting the caret again succeeds without
// notifications.
LRESULT TreeView::OnSelectItem(HTREEITEM item) {
    if (item && !Find(item))
        return FALSE;
    if (item == m_caret)
        return TRUE;
    // Sent while m_caret still holds the old item; a nonzero answer keeps it.
    if (Notify(TVN_SELCHANGING, 0, m_caret, item))
        return FALSE;
    const HTREEITEM old = std::exchange(m_caret, item);
    // The caret's branch opens, as a tap on a hidden item's path would show it.
    for (HTREEITEM p = Find(item) ? Find(item)->parent : HTREEITEM{}; p; p = Find(p)->parent)
        Find(p)->state |= TVIS_EXPANDED;
    // Rows under the newly opened parents have to be in m_visible before OnEnsureVisible looks for
    // the item. TVN_SELCHANGED goes last, so the parent finds rows and scroll position up to date.
    Relayout();
    OnEnsureVisible(item);
    Invalidate();
    Notify(TVN_SELCHANGED, 0, old, item);
    return TRUE;
}

LRESULT TreeView::OnHitTest(TVHITTESTINFO* info) const {
    if (!info)
        return 0;
    info->flags = TVHT_NOWHERE;
    info->hItem = HTREEITEM{};
    // A negative y needs its own case, as division rounds toward zero and -5 / 18 would give the
    // top row.
    const int row = info->pt.y < 0 ? -1 : m_top + info->pt.y / m_rowHeight;
    if (row < 0 || row >= static_cast<int>(m_visible.size()))
        return 0;
    const HTREEITEM item = m_visible[static_cast<std::size_t>(row)];
    const Item& found = *Find(item);
    const int s = controls::Scale();
    // The bounds are in content coordinates, so the horizontal scroll is added. At scale 1,
    // without images, an item at depth 1 with text 40 wide has its button zone at 16 to 32 and its
    // label at 32 to 78.
    const int x = info->pt.x + m_left;
    const int buttonLeft = DepthOf(item) * kIndent * s;
    const int imageLeft = buttonLeft + kIndent * s;
    const int textLeft = TextLeft(item);
    info->hItem = item;
    if (x < buttonLeft)
        info->flags = TVHT_ONITEMINDENT;
    else if (x < imageLeft)
        info->flags = HasButton(found) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    else if (x < textLeft)
        info->flags = TVHT_ONITEMICON;
    else if (x < textLeft + found.text_width + 2 * kTextMargin * s)
        info->flags = TVHT_ONITEMLABEL;
    else
        info->flags = TVHT_NOWHERE;
    // Right of the label the flags say nowhere but the item is still returned, so OnButtonDown
    // also selects it from a tap past its text.
    return ResultOf(item);
}

LRESULT TreeView::OnEnsureVisible(HTREEITEM item) {
    if (!Find(item))
        return FALSE;
    bool opened = false;
    for (HTREEITEM p = Find(item)->parent; p; p = Find(p)->parent)
        if (!(Find(p)->state & TVIS_EXPANDED)) {
            Find(p)->state |= TVIS_EXPANDED;
            opened = true;
        }
    if (opened)
        Relayout();
    const int index = VisibleIndex(item);
    const int page = std::max(1, RowsPerPage());
    // Scrolls as little as needed: with m_top 0 and 5 rows to a page, row 7 gives top 3, which
    // puts it last on the page.
    if (index < m_top)
        ScrollTo(index, m_left);
    else if (index >= m_top + page)
        ScrollTo(index - page + 1, m_left);
    return TRUE;
}

LRESULT TreeView::OnGetItemRect(bool textOnly, RECT* rect) const {
    if (!rect)
        return FALSE;
    // The caller passes the item handle in rect->left, so it has to be read before the answer
    // overwrites it.
    const HTREEITEM item{static_cast<std::uint32_t>(rect->left)};
    const int index = VisibleIndex(item);
    if (index < 0)
        return FALSE;
    // A row scrolled out of view still gets a rectangle, one outside the client area; an item in a
    // shut branch has already been answered with FALSE.
    RECT row = RowRect(index);
    if (textOnly) {
        const int s = controls::Scale();
        row.left = TextLeft(item) - m_left;
        row.right = row.left + Find(item)->text_width + 2 * kTextMargin * s;
    }
    *rect = row;
    return TRUE;
}

void TreeView::OnScroll(int bar, WORD request, int thumb) {
    const RECT client = Client();
    const bool vertical = bar == SB_VERT;
    const int position = vertical ? m_top : m_left;
    // Vertical positions count rows, horizontal ones count pixels; ScrollTo limits the target in
    // both.
    const int line = vertical ? 1 : kSideStep * controls::Scale();
    const int page = vertical ? std::max(1, RowsPerPage()) : std::max<int>(1, client.right);
    const int last = vertical ? static_cast<int>(m_visible.size()) : m_width;
    const auto target = controls::ScrollTarget(request, position, thumb, {line, page, last});
    if (!target)
        return;
    const int next = *target;
    if (vertical)
        ScrollTo(next, m_left);
    else
        ScrollTo(m_top, next);
}

void TreeView::OnButtonDown(POINT where) {
    SetFocus(m_hwnd);
    TVHITTESTINFO hit;
    hit.pt = where;
    OnHitTest(&hit);
    m_pressed = hit.hItem;
    if (!hit.hItem)
        return;
    if (hit.flags == TVHT_ONITEMBUTTON)
        OnExpand(TVE_TOGGLE, hit.hItem);
    else
        OnSelectItem(hit.hItem);
}

void TreeView::OnButtonUp(POINT) {
    // The exchange forgets the press, so one press gives at most one NM_CLICK, and a press below
    // the last row gives none.
    if (std::exchange(m_pressed, HTREEITEM{}))
        Notify(NM_CLICK, 0, HTREEITEM{}, HTREEITEM{});
}

// Up and down step through m_visible and so pass from an open branch into its children. Right on
// an open branch and left on a shut one do nothing, because OnExpand refuses them.
void TreeView::OnKeyDown(UINT key) {
    const int index = VisibleIndex(m_caret);
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        const int next = std::clamp(index + (key == VK_UP ? -1 : 1), 0, static_cast<int>(m_visible.size()) - 1);
        if (next >= 0 && next < static_cast<int>(m_visible.size()))
            OnSelectItem(m_visible[static_cast<std::size_t>(next)]);
        return;
    }
    case VK_RIGHT:
        if (m_caret)
            OnExpand(TVE_EXPAND, m_caret);
        return;
    case VK_LEFT:
        if (m_caret)
            OnExpand(TVE_COLLAPSE, m_caret);
        return;
    case VK_RETURN:
        if (m_caret)
            OnExpand(TVE_TOGGLE, m_caret);
        return;
    default:
        return;
    }
}

// A positive children_flag shows a button before any child exists, so a parent can fill the branch
// when TVN_ITEMEXPANDING arrives.
bool TreeView::HasButton(const Item& item) const {
    return (GetWindowLong(m_hwnd, GWL_STYLE) & TVS_HASBUTTONS) && (!item.children.empty() || item.children_flag > 0);
}

int TreeView::DepthOf(HTREEITEM item) const {
    int depth = 0;
    for (const Item* i = Find(item); i && i->parent; i = Find(i->parent))
        ++depth;
    return depth;
}

// Walks the open branches depth first with its own stack, and pushes siblings in reverse so the
// first comes off first. With roots A and D, and A open over B and C, the rows become A, B, C, D.
// Items reached must be in m_items, with their text_width up to date.
void TreeView::Relayout() {
    m_visible.clear();
    m_width = 0;
    const int s = controls::Scale();
    std::vector<std::pair<HTREEITEM, int>> stack;
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        stack.emplace_back(*it, 0);
    while (!stack.empty()) {
        const auto [item, depth] = stack.back();
        stack.pop_back();
        const Item& found = *Find(item);
        m_visible.push_back(item);
        m_width = std::max(m_width, (depth + 1) * kIndent * s + ImageWidth() + found.text_width + 2 * kTextMargin * s);
        if (found.state & TVIS_EXPANDED)
            for (auto c = found.children.rbegin(); c != found.children.rend(); ++c)
                stack.emplace_back(*c, depth + 1);
    }
    // Fewer rows can leave m_top past the end, and ScrollTo brings it back. Invalidate follows
    // regardless, since the rows can change without any scrolling.
    ScrollTo(m_top, m_left);
    Invalidate();
}

int TreeView::VisibleIndex(HTREEITEM item) const {
    const auto it = std::find(m_visible.begin(), m_visible.end(), item);
    return it == m_visible.end() ? -1 : static_cast<int>(it - m_visible.begin());
}

// An item that is null or has since been deleted gets only its handle filled in, without state or
// data. The state is the stored one, so it leaves out TVIS_SELECTED.
int TreeView::Notify(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem) const {
    NMTREEVIEW note;
    note.action = action;
    auto describe = [&](HTREEITEM item, TVITEM& out) {
        out.hItem = item;
        if (const Item* found = Find(item)) {
            out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
            out.state = found->state;
            out.lParam = found->data;
        }
    };
    describe(oldItem, note.itemOld);
    describe(newItem, note.itemNew);
    return static_cast<int>(NotifyParent(note.hdr, code));
}

void TreeView::ScrollTo(int top, int left) {
    const RECT client = Client();
    const int rows = static_cast<int>(m_visible.size());
    // The last page stays full: 10 rows with 4 to a page allow a top of at most 6. A window
    // shorter than one row counts as one row to a page.
    top = std::clamp(top, 0, std::max(0, rows - std::max(1, RowsPerPage())));
    left = std::clamp(left, 0, std::max(0, m_width - static_cast<int>(client.right)));
    const bool moved = top != m_top || left != m_left;
    m_top = top;
    m_left = left;
    SCROLLINFO vertical;
    vertical.fMask = SIF_ALL;
    vertical.nMax = std::max(0, rows - 1);
    vertical.nPage = static_cast<UINT>(RowsPerPage());
    vertical.nPos = m_top;
    // No redraw is asked for, because OnPaint draws the scroll marks itself from these values.
    SetScrollInfo(m_hwnd, SB_VERT, &vertical, FALSE);
    SCROLLINFO horizontal;
    horizontal.fMask = SIF_ALL;
    horizontal.nMax = std::max(0, m_width - 1);
    horizontal.nPage = static_cast<UINT>(std::max<LONG>(0, client.right));
    horizontal.nPos = m_left;
    SetScrollInfo(m_hwnd, SB_HORZ, &horizontal, FALSE);
    if (moved)
        Invalidate();
}

// Counts whole rows only: a client 100 high with rows of 18 gives 5.
int TreeView::RowsPerPage() const { return std::max(0, static_cast<int>(Client().bottom) / m_rowHeight); }

RECT TreeView::RowRect(int visibleIndex) const {
    const RECT client = Client();
    const int top = (visibleIndex - m_top) * m_rowHeight;
    return RECT{0, top, client.right, top + m_rowHeight};
}

int TreeView::MeasureText(const std::u16string& text) const {
    const HDC dc = CreateCompatibleDC(HDC{});
    const HGDIOBJ old = SelectObject(dc, font());
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

// Without an image list the width is 0, gap included, so the text starts where the image would.
int TreeView::ImageWidth() const {
    int cx = 0;
    int cy = 0;
    return ImageList_GetIconSize(m_images, &cx, &cy) ? cx + kImageGap * controls::Scale() : 0;
}

int TreeView::TextLeft(HTREEITEM item) const { return (DepthOf(item) + 1) * kIndent * controls::Scale() + ImageWidth(); }

void TreeView::OnPaint(HDC dc, const RECT& client) {
    const int s = controls::Scale();
    controls::FillBox(dc, client, controls::kWindowColour);
    controls::SelectedFont selectedFont(dc, font());
    SetBkMode(dc, TRANSPARENT);
    // Without the focus the highlight is hidden unless TVS_SHOWSELALWAYS is set; the caret's
    // selected_image is drawn either way.
    const bool showCaret = GetFocus() == m_hwnd || (Style() & TVS_SHOWSELALWAYS);
    int cx = 0;
    int cy = 0;
    const bool images = ImageList_GetIconSize(m_images, &cx, &cy) != FALSE;
    for (int i = m_top; i < static_cast<int>(m_visible.size()); ++i) {
        const RECT row = RowRect(i);
        // A row cut off by the bottom edge is still drawn; only one that starts at or below it
        // ends the loop.
        if (row.top >= client.bottom)
            break;
        const HTREEITEM item = m_visible[static_cast<std::size_t>(i)];
        const Item& found = *Find(item);
        const int left = DepthOf(item) * kIndent * s - m_left;
        if (HasButton(found)) {
            const int b = kButton * s;
            // Centres the button in its indent: at scale 1, (16 - 9) / 2 puts it 3 in from the
            // left, and in a row of 18 it sits 4 down.
            const int x = left + (kIndent * s - b) / 2;
            const int y = row.top + (m_rowHeight - b) / 2;
            controls::DrawExpandButton(dc, RECT{x, y, x + b, y + b}, (found.state & TVIS_EXPANDED) != 0);
        }
        if (images)
            ImageList_Draw(m_images, item == m_caret ? found.selected_image : found.image, dc, left + kIndent * s,
                           row.top + (m_rowHeight - cy) / 2, ILD_TRANSPARENT);
        const int textLeft = TextLeft(item) - m_left;
        RECT label{textLeft, row.top, textLeft + found.text_width + 2 * kTextMargin * s, row.bottom};
        const bool selected = item == m_caret && showCaret;
        if (selected)
            controls::FillBox(dc, label, controls::kHighlightColour);
        SetTextColor(dc, selected ? controls::kHighlightTextColour : controls::kTextColour);
        // The highlight covers the margins on both sides; the text starts inside the left one.
        label.left += kTextMargin * s;
        DrawText(dc, found.text.c_str(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The marks go on last, over the rows, from the values ScrollTo stored.
    SCROLLINFO vertical;
    vertical.fMask = SIF_ALL;
    SCROLLINFO horizontal;
    horizontal.fMask = SIF_ALL;
    GetScrollInfo(m_hwnd, SB_VERT, &vertical);
    GetScrollInfo(m_hwnd, SB_HORZ, &horizontal);
    controls::DrawScrollMarks(dc, client, vertical, horizontal);
}

} // namespace ce
