#pragma once
// A phone with a small program of the tests' own beside Taskwarden ("Chooser Probe.exe" in
// Taskwarden's folder, with its resources and skin): it opens the item chooser or the folder dialog
// over an owner window, as the settings pages do, and records what the owner was handed. The tests
// then drive the dialogs with the stylus and the soft keys.

#include "tests/tasks/TaskFixture.h"

#include "tasks/ChooserResult.h"

#include "platform/user/CommonControls.h"

#include <mutex>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace taskwarden::testing {

inline void PrintTo(const ChooserResult& r, std::ostream* out) {
    auto narrow = [](const std::u16string& t) {
        std::string s;
        for (char16_t c : t)
            s += c == u'\b' ? '|' : (c < 0x80 ? static_cast<char>(c) : '?');
        return s;
    };
    *out << '{' << narrow(r.displayName) << ", " << narrow(r.target) << ", " << r.typeCode << '}';
}

// What the probe's owner saw, written on the device thread and read by the test after the device
// settles.
struct ChooserLog {
    std::vector<ChooserResult> chosen; // copied during each send
    int refused = 0;                   // MSG_ITEM_CHOSEN that was not the chooser's own send
    bool otherAddressRead = false;
    std::optional<std::intptr_t> dialogResult;
    bool lateReadRefused = false; // the result's address, read again after the dialog ended
    std::u16string folderChosen;
};

struct TreeNode {
    std::u16string text;
    int children = 0; // the opening mark
    ce::LPARAM data = 0;
    ce::UINT state = 0;
    int image = 0;
};

class ChooserFixture : public TaskFixture {
protected:
    void RegisterTestImages(ce::Device& device) override;

    // "chooser", or "folder FILTER".
    std::shared_ptr<ce::Process> StartProbe(const std::u16string& what = u"chooser");
    ChooserLog Log();

    ce::HWND Owner();
    ce::HWND Dialog();
    ce::HWND Control(int id);

    // The chooser's first fill, 30 ms after it opens.
    void LetFill();
    void PressDone();
    void PressCancel();
    // Picks a type as the combo box's selection change tells the dialog.
    void ChooseType(int index);

    std::vector<std::u16string> ListRows();
    ce::POINT RowCentre(int row); // screen coordinates
    void TapRow(int row);

    // Tree items under `parent` (null: the top), and the tree's answers about one.
    std::vector<ce::HTREEITEM> TreeChildren(ce::HTREEITEM parent);
    ce::HTREEITEM TreeChild(ce::HTREEITEM parent, const std::u16string& text);
    // Follows the texts from the root "\" down, opening each branch with a tap on its button.
    ce::HTREEITEM OpenPath(const std::vector<std::u16string>& texts);
    std::u16string TreeText(ce::HTREEITEM item);
    std::vector<std::u16string> TreeTexts(ce::HTREEITEM parent);
    TreeNode TreeItem(ce::HTREEITEM item);
    // A tap on the item's button, which opens or closes its branch, and one on its text, which
    // selects it.
    void TapButton(ce::HTREEITEM item);
    void TapText(ce::HTREEITEM item);
    bool Expanded(ce::HTREEITEM item);

    std::vector<std::string> MessageBoxes();

    // Taps an item by its text, found with the console's `items SELECTOR` as a script finds it;
    // false when no item has that text.
    bool TapItem(const std::string& selector, const std::string& text);

    // A file (or, with a trailing backslash, a folder) with every folder above it made first.
    void MakeFile(const std::u16string& path);

private:
    std::mutex m_mutex;
    ChooserLog m_log;
};

} // namespace taskwarden::testing
