/*
 * Holds an ordered list of home entries and at most one selected row, and derives three button
 * flags from the two. The constructor and each change to the entries or the selection end in
 * UpdateButtons, so a new mutating method must call it too, after m_selected is final.
 */
#include "tasks/HomeListEditor.h"

#include <utility>

namespace taskwarden {

HomeListEditor::HomeListEditor(HomeList entries) : m_entries(std::move(entries)) {
    if (!m_entries.empty())
        m_selected = 0;
    UpdateButtons();
}

void HomeListEditor::Append(HomeEntry entry) {
    m_entries.push_back(std::move(entry));
    m_selected = 0;
    UpdateButtons();
}

bool HomeListEditor::RemoveSelected() {
    if (!m_selected)
        return false;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(*m_selected));
    m_selected = m_entries.empty() ? std::nullopt : std::optional<std::size_t>(0);
    UpdateButtons();
    return true;
}

bool HomeListEditor::MoveUp() {
    if (!m_selected || *m_selected == 0)
        return false;
    const std::size_t row = *m_selected;
    std::swap(m_entries[row - 1], m_entries[row]);
    m_selected = row - 1;
    UpdateButtons();
    return true;
}

bool HomeListEditor::MoveDown() {
    // Adding to the row avoids the unsigned wrap that size() - 1 would give on an empty list. With
    // three entries, row 2 gives 3 >= 3 and stays put.
    if (!m_selected || *m_selected + 1 >= m_entries.size())
        return false;
    const std::size_t row = *m_selected;
    std::swap(m_entries[row], m_entries[row + 1]);
    m_selected = row + 1;
    UpdateButtons();
    return true;
}

void HomeListEditor::Select(std::optional<std::size_t> row) {
    m_selected = row && *row < m_entries.size() ? row : std::nullopt;
    UpdateButtons();
}

HomeList HomeListEditor::TakeEntries() {
    HomeList entries = std::move(m_entries);
    // Emptying the list explicitly sends UpdateButtons into its first branch, which turns all
    // three flags off.
    m_entries.clear();
    m_selected.reset();
    UpdateButtons();
    return entries;
}

void HomeListEditor::UpdateButtons() {
    if (m_entries.empty()) {
        m_canDelete = m_canMoveUp = m_canMoveDown = false;
        return;
    }
    if (!m_selected)
        return;
    m_canDelete = true;
    m_canMoveUp = *m_selected > 0;
    m_canMoveDown = *m_selected + 1 < m_entries.size();
}

} // namespace taskwarden
