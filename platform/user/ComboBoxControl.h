#pragma once
// The "ComboBox" control of one window, a drop-down list: the selected entry in a box with an arrow,
// and the list of entries in a pop-up window (ComboDropDown) while it is open. The window's height as
// made or moved is the box and its open list together; the control keeps the box to one line and
// remembers the rest as the list's height.

#include "platform/kernel/Types.h"
#include "platform/user/ControlSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace ce {

class ComboBoxControl {
public:
    struct Entry {
        std::u16string text;
        LPARAM data = 0;
    };

    explicit ComboBoxControl(HWND hwnd);
    ~ComboBoxControl();
    ComboBoxControl(const ComboBoxControl&) = delete;
    ComboBoxControl& operator=(const ComboBoxControl&) = delete;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // For the open list.
    const std::vector<Entry>& entries() const { return m_entries; }
    int selection() const { return m_selection; }
    int item_height() const;
    HFONT font() const { return m_font.get(); }
    // The user picked an entry in the open list (or left it with -1): the list closes, then the
    // parent hears of it.
    void Pick(int index);

private:
    // How the list closed decides what the parent hears.
    enum class Closing { Picked, Cancelled, ByProgram, Quietly };

    LRESULT Insert(int index, const std::u16string& text);
    LRESULT Delete(int index);
    LRESULT SetSelection(int index);
    int Find(int start, const std::u16string& text, bool whole) const;
    void Open();
    void Close(Closing how);
    void SelectByUser(int index);
    void FitBox();
    int BoxHeight() const;
    RECT DropRect() const; // screen coordinates
    void ShowSelectionText();
    void OnPaint();

    HWND m_hwnd;
    controls::ControlFont m_font;
    std::vector<Entry> m_entries;
    int m_selection = -1;
    int m_totalHeight = 0; // the box and its open list, as the window was made or last moved
    bool m_fitting = false;
    bool m_focused = false;
    HWND m_dropDown;
};

} // namespace ce
