#pragma once
// Taskwarden with its settings sheet open: the sheet, its pages and their controls found by id,
// pressed by the stylus, and the sheet's menu answered as a user would.

#include "tests/tasks/TaskFixture.h"

#include <string>
#include <vector>

namespace taskwarden::testing {

class SheetFixture : public TaskFixture {
protected:
    // Starts Taskwarden and opens the sheet from Home with the left soft key; the sheet's window.
    ce::HWND OpenSheet();
    // The right soft key of the main window ("Close"), and the program's end awaited.
    void CloseTaskwarden();
    ce::HWND Sheet();
    // The page that holds control `id` (null while that page was never shown), and the control.
    ce::HWND PageOf(int id);
    ce::HWND Control(int id);
    bool Enabled(int id);
    bool Checked(int id);
    std::u16string Text(int id);
    // A tap in the middle of the control.
    void Press(int id);
    // A tap on tab `index` of the sheet's tab control.
    void ShowTab(int index);
    // "Tools" then an item of its menu, by its text.
    void Tools(const std::string& item);
    // The sheet's right soft key, "Cancel".
    void CancelSheet();

    // The General page's list.
    std::vector<std::u16string> Rows();
    int SelectedRow();
    // The Start menu's Programs folder holding only NAME.lnk, a shortcut to `program`.
    void UseOneShortcut(const std::u16string& name, const std::u16string& program);
    // "Add", and "Done" in the chooser on its first row.
    void ChooseFirstProgram();
    // Answers the open removal question ("Yes" or "No").
    void Answer(bool yes);

    std::string HomeFile();
    void WriteHomeFile(const std::string& bytes);
    void RemoveHomeFile();

    std::shared_ptr<ce::Process> m_taskwarden;
};

} // namespace taskwarden::testing
