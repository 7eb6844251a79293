#pragma once
// The item chooser's list: one row per Start-menu shortcut (every sub-folder, flat) or Control Panel
// applet, sorted by name, each row drawn by the list itself with a small icon and its text cut with
// "..." to the row. The General page fills one row at a time instead, with the row operations, and its
// rows are drawn the same way.

#include "tasks/ChooserResult.h"
#include "tasks/skin/IconImage.h"
#include "tasks/skin/TaskSkin.h"

#include "platform/ui/ListCtrl.h"

#include <string>
#include <vector>

namespace taskwarden {

struct LauncherRecord {
    IconImage icon;        // 16 x 16 units
    std::u16string target; // the shortcut's path, or the applet target
    std::u16string name;   // the shortcut's file name, or the applet's name; the sort key
    // What the target is (ChooserResult.h): kept with the record, as the rows of one kind stay
    // shown when a scan of the other finds nothing to show.
    int typeCode = kChosenProgram;
};

class CLauncherList final : public ce::ui::CListCtrl {
public:
    explicit CLauncherList(const TaskSkin& skin);
    ~CLauncherList() override;

    // Takes over the dialog's list control and makes it a single-selection report list of one
    // column without header, drawing its own rows.
    bool Subclass(ce::UINT id, ce::ui::CWnd* parent);

    // Every shortcut under the Start menu's Programs folder; empty when there is no such folder.
    void LoadPrograms();
    // Every Control Panel applet. With no library at all the rows shown stay.
    void LoadApplets();
    // The first row, selected and focused, and the column fitted to the list.
    void SelectFirstRow();
    void FitColumn();

    // A new last row showing the record's name, with its icon; its index, or -1 when the list takes
    // no row (the record then goes with its icon).
    int AppendRow(LauncherRecord record);
    // The row and its record go. False, with nothing changed, for a row that is not there.
    bool RemoveRow(int row);
    // Rows a and b change texts and records, so each icon moves with its text; which row is selected
    // stays. False, with nothing changed, when either row is not there.
    bool ExchangeRows(int a, int b);
    // The row selected and focused, every other row left unselected.
    void SelectRow(int row);

    // The row that is both selected and focused, or -1.
    int ChosenRow() const;
    // Null for a row that is not there.
    const LauncherRecord* Record(int row) const;
    int row_count() const { return static_cast<int>(m_records.size()); }

protected:
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;

private:
    enum class RowText { DisplayName, Name };
    void Replace(std::vector<LauncherRecord> records, RowText text);
    void Clear();
    void DrawRow(const ce::DRAWITEMSTRUCT& item) const;

    const TaskSkin& m_skin;
    std::vector<LauncherRecord> m_records;
};

// The longest start of `text` that, with "..." after it, is narrower than `width` on `dc`, with the
// "..."; the text itself when it fits; "..." when nothing else does.
std::u16string FitWithEllipsis(ce::HDC dc, const std::u16string& text, int width);

} // namespace taskwarden
