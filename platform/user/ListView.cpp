/*
 * Runs a list of rows and columns: it holds the texts, state bits, images and scroll position,
 * answers the LVM messages, draws itself and reports to its parent. Messages and user input end in
 * the same helpers, ChangeState for state bits and ScrollTo for the position, and notices leave
 * through Notify. Most of the layout is not stored but worked out on demand from the columns, the
 * image lists and m_rowHeight. Handlers that change one of these therefore renew the scroll bars,
 * directly or through ScrollTo, and repaint.
 */
#include "platform/user/ListView.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/ControlSupport.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include <algorithm>
#include <utility>

namespace ce {

namespace {

constexpr int kRowHeight = 18;  // at the first scale
constexpr int kTextMargin = 3;
constexpr int kImageMargin = 1; // above and below a row's image
constexpr int kCheckMargin = 3;
constexpr int kLineStep = 8;     // pixels per sideways line request
constexpr UINT kCheckedImage = 2;
constexpr UINT kUncheckedImage = 1;

std::u16string TextOf(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

// Cuts the text to fit and ends it with a zero: a capacity of 5 takes "Folder" as "Fold". A null
// buffer or a capacity of zero or less is left alone.
void CopyOut(const std::u16string& text, LPWSTR buffer, int capacity) {
    if (!buffer || capacity <= 0)
        return;
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity - 1));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
}

} // namespace

// The row height needs a value from the start, because hit tests, paging and scrolling divide by
// it; it must never become zero.
ListView::ListView(HWND hwnd)
    : CommonControl(hwnd), m_rowHeight(kRowHeight * controls::Scale()), m_background(controls::kWindowColour) {}

LRESULT ListView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Checked before each message, so that setting or clearing the owner-drawn style at run time
    // takes hold before the message is handled.
    MeasureOwnerDrawnRows();
    switch (message) {
    case LVM_SETBKCOLOR:
        m_background = static_cast<COLORREF>(lParam);
        Invalidate();
        return TRUE;
    case LVM_GETIMAGELIST:
        switch (static_cast<int>(wParam)) {
        case LVSIL_NORMAL: return static_cast<LRESULT>(m_normalImages.value);
        case LVSIL_SMALL: return static_cast<LRESULT>(m_smallImages.value);
        case LVSIL_STATE: return static_cast<LRESULT>(m_stateImages.value);
        default: return 0;
        }
    case LVM_SETIMAGELIST:
        return OnSetImageList(static_cast<int>(wParam), HIMAGELIST{static_cast<std::uint32_t>(lParam)});
    case LVM_GETITEMCOUNT:
        return Count();
    case LVM_INSERTITEM:
        return OnInsertItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM:
        return OnDeleteItem(static_cast<int>(wParam));
    case LVM_DELETEALLITEMS:
        return OnDeleteAllItems();
    case LVM_GETITEM:
        return OnGetItem(reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEM:
        return OnSetItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMTEXT:
        return OnGetItemText(static_cast<int>(wParam), reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT:
        return OnSetItemText(static_cast<int>(wParam), reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMSTATE:
        return Valid(static_cast<int>(wParam)) ? m_rows[wParam].state & static_cast<UINT>(lParam) : 0;
    case LVM_SETITEMSTATE:
        return OnSetItemState(static_cast<int>(wParam), reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETNEXTITEM:
        return OnGetNextItem(static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_HITTEST:
        return OnHitTest(reinterpret_cast<LVHITTESTINFO*>(lParam));
    case LVM_ENSUREVISIBLE:
        return OnEnsureVisible(static_cast<int>(wParam), lParam != 0);
    case LVM_SCROLL:
        // The vertical amount comes in pixels and is cut to whole rows: with rows of 18, an amount
        // of 40 moves two rows and 17 moves none. The sideways amount stays in pixels.
        ScrollTo(m_top + static_cast<int>(static_cast<LPARAM>(lParam)) / m_rowHeight,
                 m_left + static_cast<int>(static_cast<LPARAM>(wParam)));
        return TRUE;
    case LVM_REDRAWITEMS:
        Invalidate();
        return TRUE;
    case LVM_GETITEMRECT:
        return OnGetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_GETCOLUMNWIDTH:
        return static_cast<std::size_t>(wParam) < m_columns.size() ? m_columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
        // The low word is read as a signed short so that the negative autosize requests arrive as
        // negative numbers.
        return OnSetColumnWidth(static_cast<int>(wParam), static_cast<short>(LOWORD(static_cast<WPARAM>(lParam))));
    case LVM_INSERTCOLUMN:
        return OnInsertColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETTOPINDEX:
        return m_top;
    case LVM_GETCOUNTPERPAGE:
        return RowsPerPage();
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return OnSetExtendedStyle(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return m_exStyle;
    case LVM_GETSELECTIONMARK:
        return m_mark;
    case LVM_SETSELECTIONMARK:
        // Answers with the mark as it was; an index outside the list clears the mark to -1.
        return std::exchange(m_mark, Valid(static_cast<int>(lParam)) ? static_cast<int>(lParam) : -1);
    default:
        return CommonControl::OnMessage(message, wParam, lParam);
    }
}

LRESULT ListView::OnCreate() {
    MeasureOwnerDrawnRows();
    UpdateScrollBars();
    return 0;
}

// A list that does not share its image lists destroys them with itself.
void ListView::OnDestroy() {
    if (Style() & LVS_SHAREIMAGELISTS)
        return;
    for (HIMAGELIST list : {m_normalImages, m_smallImages, m_stateImages})
        if (list)
            ImageList_Destroy(list);
}

// Asks the parent once for the height of owner-drawn rows. m_measured records that it was asked,
// and while it is set UpdateRowHeight leaves the height alone.
void ListView::MeasureOwnerDrawnRows() {
    const bool ownerDrawn = (Style() & LVS_OWNERDRAWFIXED) != 0;
    if (!ownerDrawn) {
        // When the style has been taken away, the flag must be cleared before UpdateRowHeight
        // runs, which would otherwise return at once and keep the parent's height.
        if (std::exchange(m_measured, false))
            UpdateRowHeight();
        return;
    }
    if (m_measured)
        return;
    // Set before the parent is asked: if the parent sends this list a message while it answers,
    // OnMessage comes back here and would ask again without end.
    m_measured = true;
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTVIEW;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hwnd));
    measure.itemHeight = static_cast<UINT>(kRowHeight * controls::Scale());
    if (const HWND parent = GetParent(m_hwnd))
        SendMessage(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // A height of zero, or one of 0x8000 and more, is ignored and the present height stays.
    if (measure.itemHeight > 0 && measure.itemHeight < 0x8000)
        m_rowHeight = static_cast<int>(measure.itemHeight);
    // Another row height changes how many rows fit, so the top row may now lie past the last
    // allowed one; ScrollTo pulls it back.
    ScrollTo(m_top, m_left);
    Invalidate();
}

// Rows that draw themselves keep the height their parent gave; others fit the small images.
void ListView::UpdateRowHeight() {
    if (m_measured)
        return;
    int cx = 0;
    int cy = 0;
    const int base = kRowHeight * controls::Scale();
    // The image gets its margin above and below, but a row is never lower than the base. At scale
    // 1 an image 32 high gives 34, and one 16 high gives 18.
    m_rowHeight = ImageList_GetIconSize(m_smallImages, &cx, &cy) ? std::max(base, cy + 2 * kImageMargin) : base;
    ScrollTo(m_top, m_left);
    Invalidate();
}

LRESULT ListView::OnSetImageList(int which, HIMAGELIST list) {
    HIMAGELIST* slot = which == LVSIL_NORMAL  ? &m_normalImages
                       : which == LVSIL_SMALL ? &m_smallImages
                       : which == LVSIL_STATE ? &m_stateImages
                                              : nullptr;
    // An unknown kind of list changes nothing and answers 0, as does a slot that was empty before.
    if (!slot)
        return 0;
    // The list that was set before goes back to the caller and is not destroyed here.
    const HIMAGELIST previous = std::exchange(*slot, list);
    UpdateRowHeight();
    UpdateScrollBars();
    Invalidate();
    return static_cast<LRESULT>(previous.value);
}

LRESULT ListView::OnInsertItem(const LVITEM* item) {
    // Only whole rows can be inserted; the texts of further columns are set afterwards.
    if (!item || item->iSubItem != 0)
        return -1;
    // An index past the end appends and a negative one inserts at the front, so the answer can
    // differ from the index asked for.
    const int at = std::clamp(item->iItem, 0, Count());
    Row row;
    // A row has at least one text even without columns, so texts[0] exists below.
    row.texts.resize(std::max<std::size_t>(1, m_columns.size()));
    if (item->mask & LVIF_TEXT)
        row.texts[0] = TextOf(item->pszText);
    if (item->mask & LVIF_PARAM)
        row.data = item->lParam;
    if (item->mask & LVIF_IMAGE)
        row.image = item->iImage;
    if (item->mask & LVIF_STATE)
        row.state = item->state & item->stateMask;
    // With check boxes on, a row that brings no state image of its own starts unchecked.
    if (HasCheckBoxes() && (row.state & LVIS_STATEIMAGEMASK) == 0)
        row.state |= INDEXTOSTATEIMAGEMASK(kUncheckedImage);
    m_rows.insert(m_rows.begin() + at, std::move(row));
    // The mark stays with its row: inserting at 3 moves a mark of 3 to 4. A mark of -1 is below
    // every position and stays.
    if (m_mark >= at)
        ++m_mark;
    Notify(LVN_INSERTITEM, at);
    UpdateScrollBars();
    Invalidate();
    return at;
}

LRESULT ListView::OnDeleteItem(int index) {
    if (!Valid(index))
        return FALSE;
    // The parent is told while the row still exists, so that Notify can pass the row's data along.
    Notify(LVN_DELETEITEM, index);
    m_rows.erase(m_rows.begin() + index);
    if (m_mark == index)
        m_mark = -1;
    else if (m_mark > index)
        --m_mark;
    // With fewer rows the old top may be too far down; ScrollTo limits it and renews the scroll
    // bars.
    ScrollTo(m_top, m_left);
    Invalidate();
    return TRUE;
}

LRESULT ListView::OnDeleteAllItems() {
    // One notice with item -1 stands for all the rows; no LVN_DELETEITEM is sent for the single
    // ones.
    Notify(LVN_DELETEALLITEMS, -1);
    m_rows.clear();
    m_mark = -1;
    ScrollTo(0, m_left);
    Invalidate();
    return TRUE;
}

LRESULT ListView::OnGetItem(LVITEM* item) const {
    if (!item || !Valid(item->iItem))
        return FALSE;
    const Row& row = m_rows[static_cast<std::size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) {
        const auto sub = static_cast<std::size_t>(item->iSubItem);
        // A sub-item without a text reads as an empty string, not as a failure. A negative index
        // turns into a huge unsigned one and ends up there too.
        CopyOut(sub < row.texts.size() ? row.texts[sub] : std::u16string(), item->pszText, item->cchTextMax);
    }
    if (item->mask & LVIF_STATE)
        item->state = row.state & item->stateMask;
    if (item->mask & LVIF_PARAM)
        item->lParam = row.data;
    if (item->mask & LVIF_IMAGE)
        item->iImage = row.image;
    return TRUE;
}

LRESULT ListView::OnSetItem(const LVITEM* item) {
    if (!item || !Valid(item->iItem) || item->iSubItem < 0)
        return FALSE;
    Row& row = m_rows[static_cast<std::size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) {
        const auto sub = static_cast<std::size_t>(item->iSubItem);
        // A text may be set beyond the columns there are: sub-item 4 of a row with two texts grows
        // it to five, the ones between staying empty.
        if (sub >= row.texts.size())
            row.texts.resize(sub + 1);
        row.texts[sub] = TextOf(item->pszText);
    }
    if (item->mask & LVIF_PARAM)
        row.data = item->lParam;
    if (item->mask & LVIF_IMAGE)
        row.image = item->iImage;
    // Comes last because ChangeState calls out to the parent, which may change the list; the row
    // reference is not used after it.
    if (item->mask & LVIF_STATE)
        ChangeState(item->iItem, item->state, item->stateMask);
    Invalidate();
    return TRUE;
}

LRESULT ListView::OnGetItemText(int index, LVITEM* item) const {
    if (!item || !Valid(index))
        return 0;
    const Row& row = m_rows[static_cast<std::size_t>(index)];
    const auto sub = static_cast<std::size_t>(item->iSubItem);
    const std::u16string text = sub < row.texts.size() ? row.texts[sub] : std::u16string();
    CopyOut(text, item->pszText, item->cchTextMax);
    // Answers the number of characters copied, without the closing zero: a text of 10 with room
    // for 5 gives 4.
    return item->pszText && item->cchTextMax > 0 ? static_cast<LRESULT>(std::min<std::size_t>(text.size(), item->cchTextMax - 1)) : 0;
}

LRESULT ListView::OnSetItemText(int index, const LVITEM* item) {
    if (!item)
        return FALSE;
    // Works on a copy, so the caller's structure keeps its mask and index, and OnSetItem sees a
    // change of text alone whatever mask was given.
    LVITEM change = *item;
    change.mask = LVIF_TEXT;
    change.iItem = index;
    return OnSetItem(&change);
}

LRESULT ListView::OnSetItemState(int index, const LVITEM* item) {
    if (!item)
        return FALSE;
    // Index -1 means every row; each goes through ChangeState by itself, with its own notices.
    if (index == -1) {
        for (int i = 0; i < Count(); ++i)
            ChangeState(i, item->state, item->stateMask);
        return TRUE;
    }
    if (!Valid(index))
        return FALSE;
    ChangeState(index, item->state, item->stateMask);
    return TRUE;
}

bool ListView::ChangeState(int index, UINT state, UINT mask) {
    Row& row = m_rows[static_cast<std::size_t>(index)];
    const UINT old = row.state;
    // Bits outside the mask are kept: old 3 with state 0 and mask 1 gives 2. When nothing changes,
    // no notice goes out.
    const UINT next = (old & ~mask) | (state & mask);
    if (next == old)
        return true;
    // A nonzero answer from the parent refuses the change. It is asked before any other row loses
    // its focus or selection, so a refusal leaves those as they were.
    if (Notify(LVN_ITEMCHANGING, index, {}, next, old, LVIF_STATE))
        return false;
    // Only one row has the focus, and with single selection only one is selected.
    if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
        for (int i = 0; i < Count(); ++i)
            if (i != index && (m_rows[static_cast<std::size_t>(i)].state & LVIS_FOCUSED))
                ChangeState(i, 0, LVIS_FOCUSED);
    // The nested calls only clear bits, so neither loop starts again inside them. The other rows
    // change, with their notices, before this row's new state is stored.
    if ((next & LVIS_SELECTED) && !(old & LVIS_SELECTED) && SingleSelection())
        for (int i = 0; i < Count(); ++i)
            if (i != index && (m_rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
                ChangeState(i, 0, LVIS_SELECTED);
    m_rows[static_cast<std::size_t>(index)].state = next;
    Notify(LVN_ITEMCHANGED, index, {}, next, old, LVIF_STATE);
    const RECT rect = RowRect(index);
    Invalidate(&rect);
    return true;
}

LRESULT ListView::OnGetNextItem(int start, UINT flags) const {
    // A row must have all the bits asked for; with neither asked for, every row matches.
    const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED);
    auto matches = [&](int i) { return (m_rows[static_cast<std::size_t>(i)].state & wanted) == wanted; };
    if (flags & LVNI_ABOVE) {
        // The start row itself is not considered. A start past the end begins at the last row,
        // just as -1 in the downward search below begins at the first.
        for (int i = std::min(start, Count()) - 1; i >= 0; --i)
            if (matches(i))
                return i;
        return -1;
    }
    for (int i = std::max(start + 1, 0); i < Count(); ++i)
        if (matches(i))
            return i;
    return -1;
}

LRESULT ListView::OnHitTest(LVHITTESTINFO* info) const {
    if (!info)
        return -1;
    const RECT client = Client();
    info->flags = 0;
    info->iItem = -1;
    info->iSubItem = 0;
    const POINT p = info->pt;
    // Points outside the control can set two flags at once, such as left and below, and then name
    // no row.
    if (p.x < 0)
        info->flags |= LVHT_TOLEFT;
    if (p.x >= client.right)
        info->flags |= LVHT_TORIGHT;
    if (p.y >= client.bottom)
        info->flags |= LVHT_BELOW;
    if (info->flags)
        return -1;
    const int top = HeaderHeight();
    // With a header of 18, rows of 18 and row 5 on top, y = 60 lies 42 below the header, which is
    // two whole rows, so it hits row 7. A point in the header gives -1.
    const int index = p.y < top ? -1 : m_top + (p.y - top) / m_rowHeight;
    // Adding the sideways scroll turns x into a place in the content, which is what the area
    // widths below are measured in.
    const int x = p.x + m_left;
    if (!Valid(index) || x >= ContentWidth()) {
        info->flags = LVHT_NOWHERE;
        return -1;
    }
    info->iItem = index;
    // The areas follow each other from the left. With a state area of 18 and icons of 16, x = 20
    // is the icon and x = 34 is already the label.
    info->flags = x < StateWidth()                 ? LVHT_ONITEMSTATEICON
                  : x < StateWidth() + IconWidth() ? LVHT_ONITEMICON
                                                   : LVHT_ONITEMLABEL;
    return index;
}

LRESULT ListView::OnEnsureVisible(int index, bool partialOk) {
    if (!Valid(index))
        return FALSE;
    const int page = RowsPerPage();
    const RECT row = RowRect(index);
    const RECT client = Client();
    const bool partlyShown = row.bottom > HeaderHeight() && row.top < client.bottom;
    // Counts only rows that fit whole; a row cut off at the bottom goes on to the test for partial
    // showing.
    if (index >= m_top && index < m_top + page)
        return TRUE;
    if (partialOk && partlyShown)
        return TRUE;
    // A row above becomes the top one. A row below becomes the last whole one: row 10 with a page
    // of 5 puts row 6 on top.
    ScrollTo(index < m_top ? index : index - page + 1, m_left);
    return TRUE;
}

LRESULT ListView::OnGetItemRect(int index, RECT* rect) const {
    if (!rect || !Valid(index))
        return FALSE;
    // The caller passes the wanted portion in rect->left, so it must be read before the rectangle
    // is written. An unknown portion fails and leaves the rectangle untouched.
    const int portion = rect->left;
    RECT row = RowRect(index);
    const LONG firstColumnRight = row.left + FirstColumnWidth();
    const LONG iconLeft = row.left + StateWidth();
    if (portion == LVIR_ICON) {
        row.left = iconLeft;
        row.right = iconLeft + IconWidth();
    } else if (portion == LVIR_LABEL) {
        row.left = iconLeft + IconWidth();
        // Keeps the label from getting a negative width when the first column is narrower than the
        // state and icon areas.
        row.right = std::max(row.left, firstColumnRight);
    } else if (portion != LVIR_BOUNDS) {
        return FALSE;
    }
    *rect = row;
    return TRUE;
}

LRESULT ListView::OnInsertColumn(int index, const LVCOLUMN* column) {
    if (!column)
        return -1;
    const int at = std::clamp(index, 0, static_cast<int>(m_columns.size()));
    Column c;
    if (column->mask & LVCF_TEXT)
        c.text = TextOf(column->pszText);
    // A column without a given width starts at 0, and a negative width counts as 0.
    c.width = (column->mask & LVCF_WIDTH) ? std::max(0, column->cx) : 0;
    m_columns.insert(m_columns.begin() + at, std::move(c));
    // Keeps the rule that a row has at least one text for each column.
    for (auto& row : m_rows)
        if (row.texts.size() < m_columns.size())
            row.texts.resize(m_columns.size());
    UpdateScrollBars();
    Invalidate();
    return at;
}

int ListView::TextWidth(const std::u16string& text) const {
    // Measuring needs a device context with the control's font, and no paint is under way here, so
    // a memory one is made. The old font goes back in before the context is deleted.
    const HDC dc = CreateCompatibleDC(HDC{});
    const HGDIOBJ old = SelectObject(dc, font());
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

// The width that shows every row's text of the column whole (with the state and icon areas in the
// first column), or the heading's when that is wider and asked for.
int ListView::FittedWidth(int column, bool withHeader) const {
    const int margins = 2 * kTextMargin * controls::Scale();
    int widest = 0;
    for (const Row& row : m_rows)
        if (static_cast<std::size_t>(column) < row.texts.size())
            widest = std::max(widest, TextWidth(row.texts[static_cast<std::size_t>(column)]));
    int width = widest + margins + (column == 0 ? StateWidth() + IconWidth() : 0);
    if (withHeader) {
        width = std::max(width, TextWidth(m_columns[static_cast<std::size_t>(column)].text) + margins);
        // The last column takes what is left of the control's width.
        if (static_cast<std::size_t>(column) + 1 == m_columns.size()) {
            int others = 0;
            for (int c = 0; c < column; ++c)
                others += m_columns[static_cast<std::size_t>(c)].width;
            // In a control 240 wide whose other columns take 150, the last column gets at least
            // 90.
            width = std::max(width, static_cast<int>(Client().right) - others);
        }
    }
    return width;
}

LRESULT ListView::OnSetColumnWidth(int index, int width) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_columns.size())
        return FALSE;
    // The two special requests become real widths here; the limit below would otherwise turn these
    // negative values into 0.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
        width = FittedWidth(index, width == LVSCW_AUTOSIZE_USEHEADER);
    m_columns[static_cast<std::size_t>(index)].width = std::max(0, width);
    ScrollTo(m_top, m_left);
    Invalidate();
    return TRUE;
}

LRESULT ListView::OnSetExtendedStyle(DWORD mask, DWORD styles) {
    const DWORD previous = m_exStyle;
    // A mask of zero means that all the styles are replaced; otherwise only the bits in the mask
    // change.
    const DWORD change = mask ? mask : 0xFFFFFFFFu;
    m_exStyle = (m_exStyle & ~change) | (styles & change);
    // Only on turning check boxes on do rows without a state image become unchecked. Rows that
    // have one keep it, so earlier checks show again.
    if (HasCheckBoxes() && !(previous & LVS_EX_CHECKBOXES))
        for (auto& row : m_rows)
            if ((row.state & LVIS_STATEIMAGEMASK) == 0)
                row.state |= INDEXTOSTATEIMAGEMASK(kUncheckedImage);
    UpdateScrollBars();
    Invalidate();
    return previous;
}

void ListView::OnScroll(int bar, WORD request, int thumb) {
    const bool vertical = bar == SB_VERT;
    const int position = vertical ? m_top : m_left;
    // Vertical positions count rows and sideways ones count pixels, so the line, page and last
    // values differ in unit with the bar.
    const int line = vertical ? 1 : kLineStep * controls::Scale();
    const RECT client = Client();
    const int page = vertical ? std::max(1, RowsPerPage()) : std::max(1, static_cast<int>(client.right));
    const int last = vertical ? LastTop() : std::max(0, ContentWidth() - static_cast<int>(client.right));
    const auto target = controls::ScrollTarget(request, position, thumb, {line, page, last});
    if (!target)
        return;
    const int next = *target;
    if (vertical)
        ScrollTo(next, m_left);
    else
        ScrollTo(m_top, next);
}

void ListView::OnButtonDown(POINT where) {
    SetFocus(m_hwnd);
    LVHITTESTINFO hit;
    hit.pt = where;
    const int index = static_cast<int>(OnHitTest(&hit));
    // Remembered even when it is -1, so that a press outside the rows followed by a release on one
    // is no click.
    m_pressed = index;
    if (index < 0)
        return;
    if (hit.flags == LVHT_ONITEMSTATEICON && HasCheckBoxes()) {
        // The state image number sits from bit 12 up: 0x2000 gives 2, checked, which turns to 1.
        // Any other number turns to checked.
        const UINT image = (m_rows[static_cast<std::size_t>(index)].state & LVIS_STATEIMAGEMASK) >> 12;
        ChangeState(index, INDEXTOSTATEIMAGEMASK(image == kCheckedImage ? kUncheckedImage : kCheckedImage),
                    LVIS_STATEIMAGEMASK);
    }
    Select(index);
    m_mark = index;
    OnEnsureVisible(index, false);
    // The capture brings the release here even when the stylus has left the control by then.
    SetCapture(m_hwnd);
}

void ListView::OnButtonUp(POINT where) {
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    LVHITTESTINFO hit;
    hit.pt = where;
    const int index = static_cast<int>(OnHitTest(&hit));
    // A click counts only when press and release hit the same row. The exchange also forgets the
    // press, so that a second release reports nothing.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && index == pressed)
        Notify(NM_CLICK, index, hit.pt);
}

void ListView::OnDoubleClick(POINT where) {
    LVHITTESTINFO hit;
    hit.pt = where;
    const int index = static_cast<int>(OnHitTest(&hit));
    // The double click is reported even off the rows, with item -1; activation needs a row.
    Notify(NM_DBLCLK, index, hit.pt);
    if (index >= 0)
        Notify(LVN_ITEMACTIVATE, index, hit.pt);
}

void ListView::OnKeyDown(UINT key) {
    const int focused = static_cast<int>(OnGetNextItem(-1, LVNI_FOCUSED));
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        // Without a focused row either key goes to row 0; at the first and last rows the focus
        // stays where it is.
        const int next = std::clamp(focused < 0 ? 0 : focused + (key == VK_UP ? -1 : 1), 0, Count() - 1);
        if (Valid(next)) {
            Select(next);
            m_mark = next;
            OnEnsureVisible(next, false);
        }
        return;
    }
    case VK_RETURN:
        if (Valid(focused))
            Notify(LVN_ITEMACTIVATE, focused);
        return;
    default:
        return;
    }
}

void ListView::Select(int index) {
    // The row that had the focus gives up focus and selection in one change, so the parent gets
    // one pair of notices for it, not two.
    const int focused = static_cast<int>(OnGetNextItem(-1, LVNI_FOCUSED));
    if (focused >= 0 && focused != index)
        ChangeState(focused, 0, LVIS_FOCUSED | LVIS_SELECTED);
    // Clears what else is selected, which can be several rows in a list that is not
    // single-selection.
    for (int i = 0; i < Count(); ++i)
        if (i != index && (m_rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
            ChangeState(i, 0, LVIS_SELECTED);
    ChangeState(index, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

int ListView::Notify(UINT code, int item, POINT where, UINT newState, UINT oldState, UINT changed) const {
    NMITEMACTIVATE note;
    note.iItem = item;
    note.uNewState = newState;
    note.uOldState = oldState;
    note.uChanged = changed;
    note.ptAction = where;
    // For -1 the note keeps its default data, as no row stands behind it. The parent's answer goes
    // back to the caller; only ChangeState acts on it.
    if (Valid(item))
        note.lParam = m_rows[static_cast<std::size_t>(item)].data;
    return static_cast<int>(NotifyParent(note.hdr, code));
}

// The one place that sets m_top and m_left, which keeps both within the content. Callers also pass
// the present position to have it limited again after the size of the content changed.
void ListView::ScrollTo(int top, int left) {
    const RECT client = Client();
    top = std::clamp(top, 0, LastTop());
    left = std::clamp(left, 0, std::max(0, ContentWidth() - static_cast<int>(client.right)));
    const bool moved = top != m_top || left != m_left;
    m_top = top;
    m_left = left;
    // Runs even when nothing moved, since the number of rows or the widths may have changed.
    UpdateScrollBars();
    if (moved)
        Invalidate();
}

void ListView::UpdateScrollBars() {
    const RECT client = Client();
    SCROLLINFO vertical;
    vertical.fMask = SIF_ALL;
    vertical.nMin = 0;
    // The range includes its last value: 20 rows give 0 to 19, and with a page of 5 the furthest
    // position is 15, the same as LastTop gives.
    vertical.nMax = std::max(0, Count() - 1);
    vertical.nPage = static_cast<UINT>(std::max(0, RowsPerPage()));
    vertical.nPos = m_top;
    SetScrollInfo(m_hwnd, SB_VERT, &vertical, FALSE);
    SCROLLINFO horizontal;
    horizontal.fMask = SIF_ALL;
    horizontal.nMin = 0;
    horizontal.nMax = std::max(0, ContentWidth() - 1);
    horizontal.nPage = static_cast<UINT>(std::max<LONG>(0, client.right));
    horizontal.nPos = m_left;
    SetScrollInfo(m_hwnd, SB_HORZ, &horizontal, FALSE);
}

bool ListView::SingleSelection() const { return (Style() & LVS_SINGLESEL) != 0; }

bool ListView::HasHeader() const {
    return !m_columns.empty() && !(Style() & LVS_NOCOLUMNHEADER);
}

int ListView::HeaderHeight() const { return HasHeader() ? kRowHeight * controls::Scale() : 0; }

int ListView::RowsPerPage() const {
    // Counts whole rows below the header: a height of 200 with a header of 18 and rows of 18
    // leaves 182, so 10 rows.
    return std::max(0, (static_cast<int>(Client().bottom) - HeaderHeight()) / m_rowHeight);
}

// Without columns the one column is as wide as the control.
int ListView::ContentWidth() const {
    if (m_columns.empty())
        return static_cast<int>(Client().right);
    int width = 0;
    for (const auto& c : m_columns)
        width += c.width;
    return width;
}

// Takes a page of at least one row, so in a control lower than a row the last row can still be the
// top one: 10 rows give 9.
int ListView::LastTop() const { return std::max(0, Count() - std::max(1, RowsPerPage())); }

RECT ListView::RowRect(int index) const {
    // Rows above the top one get places above the header, even negative ones: row 3 with row 5 on
    // top, and 18 for both heights, starts at -18.
    const int top = HeaderHeight() + (index - m_top) * m_rowHeight;
    return RECT{-m_left, top, ContentWidth() - m_left, top + m_rowHeight};
}

int ListView::FirstColumnWidth() const { return m_columns.empty() ? ContentWidth() : m_columns[0].width; }

// The check box, or the state list's image, comes first in a row.
int ListView::StateWidth() const {
    // A state image list goes before the check boxes and sets the width. A check box takes a
    // square as wide as the row is high.
    int cx = 0;
    int cy = 0;
    if (ImageList_GetIconSize(m_stateImages, &cx, &cy))
        return cx;
    return HasCheckBoxes() ? m_rowHeight : 0;
}

int ListView::IconWidth() const {
    int cx = 0;
    int cy = 0;
    return ImageList_GetIconSize(m_smallImages, &cx, &cy) ? cx : 0;
}

void ListView::OnPaint(HDC dc, const RECT& client) {
    MeasureOwnerDrawnRows();
    const int s = controls::Scale();
    controls::FillBox(dc, client, m_background);
    controls::SelectedFont selected(dc, font());
    SetBkMode(dc, TRANSPARENT);
    // Without the focus the selection is not shown, unless the style asks for it; the state bits
    // stay as they are.
    const bool showSelection = GetFocus() == m_hwnd || (Style() & LVS_SHOWSELALWAYS);
    for (int i = m_top; i < Count(); ++i) {
        // Stops at the first row that starts below the control, so a row cut off at the bottom is
        // still drawn.
        if (RowRect(i).top >= client.bottom)
            break;
        DrawRow(dc, i, showSelection);
    }
    if (HasHeader()) {
        const RECT header{0, 0, client.right, HeaderHeight()};
        controls::FillBox(dc, header, controls::kHeaderColour);
        controls::FillBox(dc, RECT{0, header.bottom - 1, client.right, header.bottom}, controls::kLineColour);
        SetTextColor(dc, controls::kTextColour);
        // The headings start at the same sideways offset as the rows, so they stay above their
        // columns when the list scrolls.
        int x = -m_left;
        for (const auto& c : m_columns) {
            RECT cell{x + kTextMargin * s, 0, x + c.width - kTextMargin * s, header.bottom};
            DrawText(dc, c.text.c_str(), -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            x += c.width;
            controls::FillBox(dc, RECT{x - 1, 2 * s, x, header.bottom - 2 * s}, controls::kLineColour);
        }
    }
    SCROLLINFO vertical;
    vertical.fMask = SIF_ALL;
    SCROLLINFO horizontal;
    horizontal.fMask = SIF_ALL;
    GetScrollInfo(m_hwnd, SB_VERT, &vertical);
    GetScrollInfo(m_hwnd, SB_HORZ, &horizontal);
    controls::DrawScrollMarks(dc, client, vertical, horizontal);
}

void ListView::DrawRow(HDC dc, int index, bool showSelection) const {
    const int s = controls::Scale();
    const RECT row = RowRect(index);
    const Row& r = m_rows[static_cast<std::size_t>(index)];
    const bool selected = (r.state & LVIS_SELECTED) && showSelection;
    // The parent draws the whole row, selection included, and nothing below runs. The selected
    // flag follows showSelection, while the focus flag is passed on regardless.
    if (Style() & LVS_OWNERDRAWFIXED) {
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_LISTVIEW;
        draw.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hwnd));
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = (selected ? ODS_SELECTED : 0) | ((r.state & LVIS_FOCUSED) ? ODS_FOCUS : 0);
        draw.hwndItem = m_hwnd;
        draw.hDC = dc;
        draw.rcItem = row;
        draw.itemData = static_cast<DWORD>(r.data);
        if (const HWND parent = GetParent(m_hwnd))
            SendMessage(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        return;
    }
    const int iconLeft = row.left + StateWidth();
    const int labelLeft = iconLeft + IconWidth();
    if (selected) {
        // A full-row selection runs across every column; otherwise only the first column's label.
        const bool fullRow = (m_exStyle & LVS_EX_FULLROWSELECT) != 0;
        // The highlight starts at the label, so the right edge must not fall left of it when the
        // first column is very narrow.
        const LONG right = fullRow ? row.right : std::max<LONG>(labelLeft, row.left + FirstColumnWidth());
        controls::FillBox(dc, RECT{labelLeft, row.top, right, row.bottom}, controls::kHighlightColour);
    }
    const UINT stateImage = (r.state & LVIS_STATEIMAGEMASK) >> 12;
    int cx = 0;
    int cy = 0;
    if (ImageList_GetIconSize(m_stateImages, &cx, &cy)) {
        // State images are numbered from 1 and 0 means none, so number 1 draws the list's first
        // image.
        if (stateImage > 0)
            ImageList_Draw(m_stateImages, static_cast<int>(stateImage) - 1, dc, row.left,
                           row.top + (m_rowHeight - cy) / 2, ILD_TRANSPARENT);
    } else if (HasCheckBoxes()) {
        // At scale 1 a row 18 high leaves a box of 12 by 12.
        const int m = kCheckMargin * s;
        const RECT box{row.left + m, row.top + m, row.left + m_rowHeight - m, row.bottom - m};
        controls::DrawCheckBox(dc, box, stateImage == kCheckedImage);
    }
    // Centres the image in the row: one 16 high in a row of 18 starts 1 below the row's top.
    if (ImageList_GetIconSize(m_smallImages, &cx, &cy))
        ImageList_Draw(m_smallImages, r.image, dc, iconLeft, row.top + (m_rowHeight - cy) / 2, ILD_TRANSPARENT);
    SetTextColor(dc, selected ? controls::kHighlightTextColour : controls::kTextColour);
    int x = row.left;
    // Runs once even without columns, for the single text that such a row shows.
    for (std::size_t c = 0; c < std::max<std::size_t>(1, m_columns.size()); ++c) {
        const int width = m_columns.empty() ? FirstColumnWidth() : m_columns[c].width;
        // Only the first column's text starts after the state and icon areas. Its right edge is
        // still measured from the column's own left side, so those areas take room from the text
        // and do not widen the column.
        RECT cell{(c == 0 ? labelLeft : x) + kTextMargin * s, row.top, x + width - kTextMargin * s, row.bottom};
        if (c < r.texts.size())
            DrawText(dc, r.texts[c].c_str(), -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        x += width;
    }
}

} // namespace ce
