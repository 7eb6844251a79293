#pragma once
// The item chooser: the General page's way to pick a new home application. A combo box picks the
// kind (Programs, Settings or Files); Programs and Settings show a list of every Start-menu shortcut
// or Control Panel applet, Files a tree of the device's files. "Done" hands the choice to the owner
// with MSG_ITEM_CHOSEN and remembers the kind; "Cancel" hands nothing.

#include "tasks/ChooserLayout.h"
#include "tasks/ChooserResult.h"
#include "tasks/FolderTree.h"
#include "tasks/LauncherList.h"
#include "tasks/skin/SkinDialog.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/ImageList.h"

#include <optional>

namespace taskwarden {

enum class ItemType { Programs = 0, Settings = 1, Files = 2 };

class CItemTypeDialog final : public CSkinDialog {
public:
    // `notify` gets MSG_ITEM_CHOSEN; `parent` owns the dialog while it runs.
    CItemTypeDialog(const TaskSkin& skin, ce::ui::CWnd* parent, ce::HWND notify);
    ~CItemTypeDialog() override;

    // For the owner's MSG_ITEM_CHOSEN: a copy of the result when wParam and lParam are this dialog's
    // own send, which is the only time the result exists. Nothing for any other message, so a forged
    // or late one is never read through.
    std::optional<ChooserResult> TakeResult(ce::WPARAM wParam, ce::LPARAM lParam) const;

    ItemType type() const { return m_type; }

protected:
    ce::BOOL OnInitDialog() override;
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;
    void OnRelayout() override;

private:
    void MoveControls();
    void Fill(ItemType type, std::u16string_view filesFilter);
    void OnTypeChanged();
    void OnDone();

    CLauncherList m_list;
    CFolderTree m_tree;
    ce::ui::CComboBox m_combo;
    ce::ui::CImageList m_images;
    ce::HWND m_notify;
    ItemType m_type = ItemType::Programs;
    ChooserLayout m_layout{};
    const ChooserResult* m_sending = nullptr;
};

} // namespace taskwarden
