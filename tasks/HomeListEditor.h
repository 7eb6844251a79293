#pragma once
// The General page's home applications as the user edits them: the entries in display order (the
// list's rows), the selected row and which of "Delete", "Move Up" and "Move Down" can be pressed.
// Nothing here touches a window or a file; the page shows what this holds and saves its entries.
//
// The buttons follow the row that is selected: "Move Up" for any row but the first, "Move Down" for
// any but the last, "Delete" while there is a row. A new entry goes last while the first row is
// selected, so the user sees the list from its top.

#include "tasks/HomeList.h"

#include <cstddef>
#include <optional>

namespace taskwarden {

class HomeListEditor {
public:
    explicit HomeListEditor(HomeList entries = {});

    const HomeList& entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    std::optional<std::size_t> selected() const { return m_selected; }
    bool can_delete() const { return m_canDelete; }
    bool can_move_up() const { return m_canMoveUp; }
    bool can_move_down() const { return m_canMoveDown; }

    // A chosen item: appended, and the first row selected.
    void Append(HomeEntry entry);
    // The selected row goes; the first row is then selected. False, with nothing changed, when no
    // row is selected.
    bool RemoveSelected();
    // The selected row changes places with the one above (below) and stays selected. False, with
    // nothing changed, for the first (last) row or when none is selected.
    bool MoveUp();
    bool MoveDown();
    // The user picked a row, or none; a row past the end selects none. With none selected the
    // buttons stay as they were, and each of them does nothing.
    void Select(std::optional<std::size_t> row);
    // The entries leave the editor, as the page's save step empties its array.
    HomeList TakeEntries();

private:
    void UpdateButtons();

    HomeList m_entries;
    std::optional<std::size_t> m_selected;
    bool m_canDelete = false;
    bool m_canMoveUp = false;
    bool m_canMoveDown = false;
};

} // namespace taskwarden
