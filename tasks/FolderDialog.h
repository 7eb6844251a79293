#pragma once
// The folder browser: a tree of the device's folders, for the Screen Capture page to pick where
// pictures go. "Done" closes with 1 and the chosen folder; "Cancel" with 2.

#include "tasks/FolderTree.h"
#include "tasks/skin/SkinDialog.h"

#include <string>

namespace taskwarden {

inline constexpr int kFolderChosen = 1;
inline constexpr int kFolderCancelled = 2;

class CFolderDialog final : public CSkinDialog {
public:
    CFolderDialog(const TaskSkin& skin, ce::ui::CWnd* parent);

    // Before the dialog runs; "*.exe" unless set.
    void set_filter(std::u16string filter) { m_filter = std::move(filter); }
    // After a run that ended with kFolderChosen: the folder chosen (empty when none was).
    const std::u16string& chosen_path() const { return m_chosenPath; }

    // The tree's place in the dialog's client area, by the screen's layout.
    static ce::RECT TreeRect(ScreenLayout layout, int scale);

protected:
    ce::BOOL OnInitDialog() override;
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;
    void OnRelayout() override;

private:
    void MoveTree();

    CFolderTree m_tree;
    std::u16string m_filter = u"*.exe";
    std::u16string m_chosenPath;
};

} // namespace taskwarden
