/*
 * Keeps a list control and a vector of records in step: row i of the control shows m_records[i],
 * and every change to one is made to the other. A load scans into a local vector, sorts it and
 * replaces all rows at once, while the row operations change one or two rows in place. Painting
 * takes the text from the control and the icon from the record, so a row whose record has moved
 * without it would show the wrong icon. Subclass must succeed before the list is filled.
 */
#include "tasks/LauncherList.h"

#include "tasks/AppletTarget.h"
#include "tasks/DisplayName.h"
#include "tasks/ItemIcons.h"
#include "tasks/LauncherContent.h"

#include "platform/kernel/Strings.h"

#include <algorithm>
#include <utility>

namespace taskwarden {

namespace {

// The view type is a field of two bits, not a set of flags, so the whole mask is cleared before
// LVS_REPORT (1) is added. A leftover LVS_SMALLICON (2) would combine with it to 3, which is
// LVS_LIST.
constexpr ce::DWORD kRemovedStyles = ce::LVS_EDITLABELS | ce::LVS_SHOWSELALWAYS | ce::LVS_TYPEMASK;
// Report view, single selection, rows drawn by the list, no header.
constexpr ce::DWORD kAddedStyles = 0x4405;
static_assert(kAddedStyles == (ce::LVS_REPORT | ce::LVS_SINGLESEL | ce::LVS_OWNERDRAWFIXED | ce::LVS_NOCOLUMNHEADER));
constexpr int kIconUnits = 16;
constexpr int kAppletIconUnits = 32; // made at full size, then halved
constexpr int kTextIndent = 20;
constexpr ce::COLORREF kSelectedFill = ce::RGB(116, 108, 116);
// The phone's highlight-text and window-text colours.
constexpr ce::COLORREF kHighlightText = ce::RGB(255, 255, 255);
constexpr ce::COLORREF kWindowText = ce::RGB(0, 0, 0);
constexpr std::u16string_view kEllipsis = u"...";

int TextWidth(ce::HDC dc, std::u16string_view text) {
    ce::SIZE size{};
    ce::GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void SortByName(std::vector<LauncherRecord>& records) {
    // Stable, so shortcuts with the same file name in different folders keep the order in which
    // the scan found them.
    std::stable_sort(records.begin(), records.end(), [](const LauncherRecord& a, const LauncherRecord& b) {
        return ce::CompareIgnoringCase(a.name, b.name) < 0;
    });
}

// One DC on the list for every icon of a load.
class ListDC {
public:
    explicit ListDC(ce::HWND list) : m_list(list), m_dc(ce::GetDC(list)) {}
    ~ListDC() { ce::ReleaseDC(m_list, m_dc); }
    ListDC(const ListDC&) = delete;
    ListDC& operator=(const ListDC&) = delete;
    ce::HDC get() const { return m_dc; }

private:
    ce::HWND m_list;
    ce::HDC m_dc;
};

} // namespace

// A text that fits exactly is kept whole, but a shortened one must be strictly narrower. With
// every character 10 wide and a width of 60, "ABCDEFG" (70) is too long, "ABC..." (60) is refused
// and "AB..." (50) is returned. The loop goes down to n = 0.
std::u16string FitWithEllipsis(ce::HDC dc, const std::u16string& text, int width) {
    if (TextWidth(dc, text) <= width)
        return text;
    for (std::size_t n = text.size(); n-- > 0;) {
        std::u16string cut = text.substr(0, n);
        cut += kEllipsis;
        if (TextWidth(dc, cut) < width)
            return cut;
    }
    return std::u16string(kEllipsis);
}

CLauncherList::CLauncherList(const TaskSkin& skin) : m_skin(skin) {}

CLauncherList::~CLauncherList() { Clear(); }

bool CLauncherList::Subclass(ce::UINT id, ce::ui::CWnd* parent) {
    if (!SubclassDlgItem(id, parent))
        return false;
    ModifyStyle(kRemovedStyles, kAddedStyles, ce::SWP_FRAMECHANGED);
    InsertColumn(0, u"Column");
    FitColumn();
    return true;
}

// The only column is also the last one, and for that column this mode takes the rest of the list's
// width instead of the width of the text.
void CLauncherList::FitColumn() { SetColumnWidth(0, ce::LVSCW_AUTOSIZE_USEHEADER); }

// Runs on WM_DESTROY and again from the destructor. The second run finds no records, and the
// window test keeps it from sending to a list that is gone.
void CLauncherList::Clear() {
    for (LauncherRecord& record : m_records)
        record.icon.Release();
    m_records.clear();
    if (m_hWnd && ce::IsWindow(m_hWnd))
        DeleteAllItems();
}

void CLauncherList::Replace(std::vector<LauncherRecord> records, RowText text) {
    Clear();
    SortByName(records);
    // The vector is sorted and in place before any row is inserted, so the index of each new row
    // is that of its record. Programs are sorted by file name even though the row shows the
    // display name.
    m_records = std::move(records);
    for (std::size_t row = 0; row < m_records.size(); ++row) {
        const LauncherRecord& record = m_records[row];
        InsertItem(static_cast<int>(row), text == RowText::DisplayName ? DisplayName(record.target) : record.name);
    }
}

void CLauncherList::LoadPrograms() {
    std::vector<LauncherRecord> records;
    const int size = m_skin.S(kIconUnits);
    {
        // The block ends before Replace, so the DC is released before the rows are rebuilt.
        const ListDC dc(m_hWnd);
        ScanStartMenu(StartMenuDepth::Recursive, [&](const StartMenuEntry& entry) {
            if (entry.kind != EntryKind::Shortcut)
                return;
            records.push_back({IconImage(ResolveItemIcon(entry.path, ShellIcon::Small), size, size, dc.get()),
                               entry.path, entry.name, kChosenProgram});
        });
    }
    Replace(std::move(records), RowText::DisplayName);
}

void CLauncherList::LoadApplets() {
    std::vector<LauncherRecord> records;
    const int size = m_skin.S(kAppletIconUnits);
    AppletScan scan;
    {
        const ListDC dc(m_hWnd);
        scan = ScanControlPanel(m_hWnd, [&](const AppletEntry& applet) {
            records.push_back({IconImage(applet.icon, size, size, dc.get(), IconSize::Half),
                               AppletTarget{applet.name, applet.index, applet.library}.Format(), applet.name,
                               kChosenApplet});
        });
    }
    if (scan == AppletScan::NoLibraries)
        return;
    Replace(std::move(records), RowText::Name);
}

void CLauncherList::SelectFirstRow() { SelectRow(0); }

void CLauncherList::SelectRow(int row) {
    const ce::UINT both = ce::LVIS_SELECTED | ce::LVIS_FOCUSED;
    SetItemState(row, both, both);
}

int CLauncherList::AppendRow(LauncherRecord record) {
    // row_count() counts the records, so it is also the index just past the last row. The record
    // is added only once the control has taken the row, which keeps both the same length on
    // failure.
    const int row = InsertItem(row_count(), record.name);
    if (row < 0)
        return -1;
    m_records.push_back(std::move(record));
    return row;
}

bool CLauncherList::RemoveRow(int row) {
    // The control's row goes first; if that is refused, the record stays and the two still match.
    if (!Record(row) || !DeleteItem(row))
        return false;
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(row));
    return true;
}

bool CLauncherList::ExchangeRows(int a, int b) {
    if (!Record(a) || !Record(b))
        return false;
    if (a == b)
        return true;
    // Saved before row a is overwritten, as it is the only copy of that text once row b's has been
    // put there.
    const std::u16string textA = GetItemText(a, 0);
    SetItemText(a, 0, GetItemText(b, 0));
    SetItemText(b, 0, textA);
    std::swap(m_records[static_cast<std::size_t>(a)], m_records[static_cast<std::size_t>(b)]);
    // Two rows of the same text change nothing the list sees, yet their icons have moved.
    Invalidate(ce::FALSE);
    return true;
}

// Starting at -1 makes the search include row 0. Both flags must be set on the same row, so a row
// with only the focus is not a choice.
int CLauncherList::ChosenRow() const { return GetNextItem(-1, ce::LVNI_SELECTED | ce::LVNI_FOCUSED); }

const LauncherRecord* CLauncherList::Record(int row) const {
    if (row < 0 || row >= row_count())
        return nullptr;
    return &m_records[static_cast<std::size_t>(row)];
}

bool CLauncherList::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    // The list's owner receives WM_DRAWITEM, and the message comes back here as a reflected one.
    case ce::ui::WM_REFLECT_BASE + ce::WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const ce::DRAWITEMSTRUCT*>(lParam)) {
            DrawRow(*item);
            result = ce::TRUE;
            return true;
        }
        break;
    case ce::WM_DESTROY:
        // Empties the list while its window still exists, then lets the base class handle the
        // message as well.
        Clear();
        break;
    default:
        break;
    }
    return CListCtrl::OnWndMsg(message, wParam, lParam, result);
}

void CLauncherList::DrawRow(const ce::DRAWITEMSTRUCT& item) const {
    const LauncherRecord* record = Record(static_cast<int>(item.itemID));
    const ce::HDC dc = item.hDC;
    const bool selected = (item.itemState & ce::ODS_SELECTED) != 0;
    // The solid brush is created for this call and deleted after the fill; the white one is a
    // stock object and is left alone.
    const ce::HBRUSH fill = selected ? ce::CreateSolidBrush(kSelectedFill)
                                     : static_cast<ce::HBRUSH>(ce::GetStockObject(ce::WHITE_BRUSH));
    ce::FillRect(dc, &item.rcItem, fill);
    if (selected) {
        ce::DeleteObject(fill);
        ce::DrawFocusRect(dc, &item.rcItem);
    }
    // Tested after the fill, so a row without a record is painted blank. AppendRow has such a row
    // for a moment, between inserting it and storing its record.
    if (!record)
        return;
    ce::RECT icon{};
    if (GetItemRect(static_cast<int>(item.itemID), &icon, ce::LVIR_ICON))
        record->icon.Draw(dc, icon.left, icon.top + m_skin.S(1));
    // The DC is lent for this one row, so font, background mode and text colour are put back
    // before returning.
    const ce::HFONT font = GetFont();
    const ce::HGDIOBJ previousFont = font ? ce::SelectObject(dc, font) : ce::HGDIOBJ{};
    const int previousMode = ce::SetBkMode(dc, ce::TRANSPARENT);
    const ce::COLORREF previousColour = ce::SetTextColor(dc, selected ? kHighlightText : kWindowText);
    ce::RECT text = item.rcItem;
    text.left += m_skin.S(kTextIndent);
    const std::u16string shown = FitWithEllipsis(dc, GetItemText(static_cast<int>(item.itemID), 0), text.right - text.left);
    // DT_NOPREFIX shows "&" as it is, which is why applet names are not escaped for this list.
    ce::DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
                 ce::DT_SINGLELINE | ce::DT_VCENTER | ce::DT_NOPREFIX | ce::DT_NOCLIP);
    ce::SetTextColor(dc, previousColour);
    ce::SetBkMode(dc, previousMode);
    if (font)
        ce::SelectObject(dc, previousFont);
}

} // namespace taskwarden
