/*
 * Runs a small probe program on a simulated device and gives tests the means to drive and inspect
 * the dialog it opens. StartProbe launches the registered image, whose ProbeMain creates an owner
 * window, shows one of the two dialogs modally and writes the outcome to a log. That log is shared
 * with the test and guarded by one mutex; Log hands out a copy. The helpers look windows up
 * afresh, read them through messages inside a HostScope, and act through taps, keys and sent
 * commands. Start the probe first, and let the chooser fill before reading its rows.
 */
#include "tests/tasks/ChooserFixture.h"

#include "tasks/FolderDialog.h"
#include "tasks/ItemTypeDialog.h"
#include "tasks/Resources.h"
#include "tasks/TaskwardenIds.h"
#include "tasks/skin/TaskSkin.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/FileApi.h"
#include "platform/shell/MenuBar.h"
#include "platform/ui/Wnd.h"
#include "platform/user/MessageBoxLog.h"
#include "platform/user/StandardControls.h"
#include "platform/user/User.h"
#include "support/ProgramFolder.h"

#include <cstdio>
#include <sstream>

namespace taskwarden::testing {

namespace {

constexpr const char16_t* kProbePath = u"\\Program Files\\Travona\\Chooser Probe.exe";
constexpr const char16_t* kOwnerClass = u"ChooserProbeOwner";
constexpr const char16_t* kOwnerTitle = u"Chooser owner";

// The settings page's part: an owner window that copies what the chooser hands it during the send.
class ProbeOwner final : public ce::ui::CWnd {
public:
    ProbeOwner(std::mutex& mutex, ChooserLog& log) : m_mutex(mutex), m_log(log) {}
    const CItemTypeDialog* chooser = nullptr;
    ce::WPARAM lastAddress = 0;

protected:
    // Runs inside the chooser's send, while DoModal is still active in ProbeMain. The result is
    // copied here because its address is refused once the send is over. Other messages return
    // false and stay unhandled.
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override {
        if (message != MSG_ITEM_CHOSEN)
            return false;
        const std::lock_guard lock(m_mutex);
        // A null chooser gives nullopt too, so a message that comes before ProbeMain has set the
        // pointer counts as refused.
        if (auto chosen = chooser ? chooser->TakeResult(wParam, lParam) : std::nullopt) {
            m_log.chosen.push_back(*chosen);
            // Kept as a plain number, so that ProbeMain can offer the same address again after the
            // dialog has ended.
            lastAddress = wParam;
            // During the send itself, only the address and lParam the chooser sent are its result.
            m_log.otherAddressRead = chooser->TakeResult(wParam + 8, lParam).has_value() ||
                                     chooser->TakeResult(wParam, 0).has_value();
        } else {
            ++m_log.refused;
        }
        result = 0;
        return true;
    }

private:
    std::mutex& m_mutex;
    ChooserLog& m_log;
};

// The mutex is taken only after DoModal returns. OnWndMsg locks the same non-recursive mutex while
// the dialog runs, so holding it across DoModal would deadlock on the first MSG_ITEM_CHOSEN.
int ProbeMain(std::mutex& mutex, ChooserLog& log, const std::u16string& commandLine) {
    const TaskSkin skin(support::ProgramFolder(), ScaleFactorFor(ce::GetSystemMetrics(ce::SM_CYSCREEN)));
    ProbeOwner owner(mutex, log);
    owner.CreateEx(0, kOwnerClass, kOwnerTitle, ce::WS_POPUP | ce::WS_VISIBLE, ce::RECT{0, 0, 10, 10}, ce::HWND{}, 0);
    if (commandLine.starts_with(u"folder")) {
        CFolderDialog dialog(skin, &owner);
        // Seven characters are "folder" and one space: "folder *.exe" has twelve and gives the
        // filter "*.exe". A bare "folder" leaves the dialog's own filter in place.
        if (commandLine.size() > 7)
            dialog.set_filter(commandLine.substr(7));
        const auto result = dialog.DoModal();
        const std::lock_guard lock(mutex);
        log.dialogResult = result;
        log.folderChosen = dialog.chosen_path();
        return 0;
    }
    // The owner window must exist by now, since its handle is passed to the dialog.
    CItemTypeDialog dialog(skin, &owner, owner.GetSafeHwnd());
    // Must be set before DoModal, or the owner would refuse the chooser's own result.
    owner.chooser = &dialog;
    const auto result = dialog.DoModal();
    const std::lock_guard lock(mutex);
    log.dialogResult = result;
    log.lateReadRefused = !dialog.TakeResult(owner.lastAddress, 1).has_value();
    return 0;
}

} // namespace

void ChooserFixture::RegisterTestImages(ce::Device& device) {
    // The lambda captures this fixture, so the fixture must outlive every probe process. The log
    // is not cleared between runs: chosen and refused add up, while dialogResult is overwritten.
    device.RegisterImage(u"chooserprobe", [this](ce::HINSTANCE, const std::u16string& commandLine, int) {
        return ProbeMain(m_mutex, m_log, commandLine);
    });
    ce::RegisterImageResources(device, u"chooserprobe", ProgramResources());
}

// Idle lets the new process get as far as its open dialog, so callers can look for the window at
// once.
std::shared_ptr<ce::Process> ChooserFixture::StartProbe(const std::u16string& what) {
    InstallImage(kProbePath, "chooserprobe");
    auto process = Start(kProbePath, what);
    Idle();
    return process;
}

ChooserLog ChooserFixture::Log() {
    const std::lock_guard lock(m_mutex);
    return m_log;
}

ce::HWND ChooserFixture::Owner() {
    ce::Device::HostScope scope(device());
    return ce::FindWindow(kOwnerClass, kOwnerTitle);
}

// Both dialogs are found by this one class and title, so the result is whichever is open, or null
// when none is.
ce::HWND ChooserFixture::Dialog() {
    ce::Device::HostScope scope(device());
    return ce::FindWindow(u"Dialog", u"Kalo Option");
}

// Looks the dialog up on each call, so a handle from an earlier probe is not reused.
ce::HWND ChooserFixture::Control(int id) {
    const ce::HWND dialog = Dialog();
    ce::Device::HostScope scope(device());
    return ce::GetDlgItem(dialog, id);
}

void ChooserFixture::LetFill() {
    Advance(TIMER_CHOOSER_FILL_MS);
    Idle();
}

// Sent as a key and not as a tap, so it works wherever the menu bar lies on the screen.
void ChooserFixture::PressDone() {
    Console("key 0x70");
    Idle();
}

void ChooserFixture::PressCancel() {
    Console("key 0x71");
    Idle();
}

// CB_SETCURSEL does not notify the parent, so the WM_COMMAND a user's pick would cause is sent by
// hand. Index 0 is Programs, 1 Settings and 2 Files.
void ChooserFixture::ChooseType(int index) {
    const ce::HWND combo = Control(IDC_TYPE_COMBO);
    Send(combo, ce::CB_SETCURSEL, static_cast<ce::WPARAM>(index));
    // The notification code goes in the high word, the control's id in the low word and the
    // combo's handle in lParam.
    Send(Dialog(), ce::WM_COMMAND, (static_cast<ce::WPARAM>(ce::CBN_SELCHANGE) << 16) | IDC_TYPE_COMBO, static_cast<ce::LPARAM>(combo.value));
}

std::vector<std::u16string> ChooserFixture::ListRows() {
    const ce::HWND list = Control(IDC_ITEM_LIST);
    ce::Device::HostScope scope(device());
    std::vector<std::u16string> rows;
    const auto count = ce::SendMessage(list, ce::LVM_GETITEMCOUNT, 0, 0);
    for (int row = 0; row < count; ++row) {
        // Cleared for each row, so a row without text reads as empty and not as the row before it.
        // Texts are cut at 299 characters.
        char16_t text[300] = {};
        ce::LVITEM item;
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = 300;
        ce::SendMessage(list, ce::LVM_GETITEMTEXT, static_cast<ce::WPARAM>(row), reinterpret_cast<ce::LPARAM>(&item));
        rows.emplace_back(text);
    }
    return rows;
}

ce::POINT ChooserFixture::RowCentre(int row) {
    const ce::HWND list = Control(IDC_ITEM_LIST);
    ce::Device::HostScope scope(device());
    // LVM_GETITEMRECT reads which rectangle is wanted from the left field, then overwrites all
    // four. Nothing scrolls here, so the row must already be in view for a tap to reach it.
    ce::RECT r{ce::LVIR_BOUNDS, 0, 0, 0};
    ce::SendMessage(list, ce::LVM_GETITEMRECT, static_cast<ce::WPARAM>(row), reinterpret_cast<ce::LPARAM>(&r));
    ce::POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ce::ClientToScreen(list, &centre);
    return centre;
}

void ChooserFixture::TapRow(int row) {
    const ce::POINT at = RowCentre(row);
    Tap(at.x, at.y);
}

// Walks first child, then next siblings, until the tree answers null. A null parent starts from
// the root level.
std::vector<ce::HTREEITEM> ChooserFixture::TreeChildren(ce::HTREEITEM parent) {
    const ce::HWND tree = Control(IDC_FOLDER_TREE);
    ce::Device::HostScope scope(device());
    std::vector<ce::HTREEITEM> items;
    auto next = [&](ce::UINT code, ce::HTREEITEM from) {
        return ce::HTREEITEM{static_cast<std::uint32_t>(
            ce::SendMessage(tree, ce::TVM_GETNEXTITEM, code, static_cast<ce::LPARAM>(from.value)))};
    };
    for (ce::HTREEITEM item = parent ? next(ce::TVGN_CHILD, parent) : next(ce::TVGN_ROOT, {}); item;
         item = next(ce::TVGN_NEXT, item))
        items.push_back(item);
    return items;
}

TreeNode ChooserFixture::TreeItem(ce::HTREEITEM item) {
    const ce::HWND tree = Control(IDC_FOLDER_TREE);
    ce::Device::HostScope scope(device());
    char16_t text[300] = {};
    ce::TVITEM info;
    info.mask = ce::TVIF_TEXT | ce::TVIF_CHILDREN | ce::TVIF_PARAM | ce::TVIF_STATE | ce::TVIF_IMAGE;
    info.hItem = item;
    // Asks for every state bit; Expanded depends on TVIS_EXPANDED being among them.
    info.stateMask = 0xFFFFFFFF;
    info.pszText = text;
    info.cchTextMax = 300;
    ce::SendMessage(tree, ce::TVM_GETITEM, 0, reinterpret_cast<ce::LPARAM>(&info));
    return {text, info.cChildren, info.lParam, info.state, info.iImage};
}

std::u16string ChooserFixture::TreeText(ce::HTREEITEM item) { return TreeItem(item).text; }

std::vector<std::u16string> ChooserFixture::TreeTexts(ce::HTREEITEM parent) {
    std::vector<std::u16string> texts;
    for (ce::HTREEITEM item : TreeChildren(parent))
        texts.push_back(TreeText(item));
    return texts;
}

// Compares exactly, case included, and returns the first match or null.
ce::HTREEITEM ChooserFixture::TreeChild(ce::HTREEITEM parent, const std::u16string& text) {
    for (ce::HTREEITEM item : TreeChildren(parent))
        if (TreeText(item) == text)
            return item;
    return {};
}

bool ChooserFixture::Expanded(ce::HTREEITEM item) { return (TreeItem(item).state & ce::TVIS_EXPANDED) != 0; }

namespace {
ce::POINT ItemPoint(ce::HWND tree, ce::HTREEITEM item, bool button) {
    // The tree reads the item from the rectangle's first field, as the platform's tree does.
    ce::RECT r{static_cast<ce::LONG>(item.value), 0, 0, 0};
    // Must come before the rectangle is read, because bringing the item into view may scroll the
    // tree and move it.
    ce::SendMessage(tree, ce::TVM_ENSUREVISIBLE, 0, static_cast<ce::LPARAM>(item.value));
    ce::SendMessage(tree, ce::TVM_GETITEMRECT, ce::TRUE, reinterpret_cast<ce::LPARAM>(&r));
    // Near the start of the text: a long name may run past the tree's right edge.
    ce::POINT at{r.left + 3, (r.top + r.bottom) / 2};
    // If no point hits this item's button, the point on the text stays, and a tap there selects
    // the item instead of opening it.
    if (button) {
        // The button lies left of the text: the first point there the tree calls the button.
        for (int x = r.left - 1; x >= 0; --x) {
            ce::TVHITTESTINFO hit;
            hit.pt = {x, at.y};
            ce::SendMessage(tree, ce::TVM_HITTEST, 0, reinterpret_cast<ce::LPARAM>(&hit));
            if (hit.flags == ce::TVHT_ONITEMBUTTON && hit.hItem == item) {
                at.x = x;
                break;
            }
        }
    }
    ce::ClientToScreen(tree, &at);
    return at;
}
} // namespace

// A tap toggles the branch, so check Expanded first when it must end up open. The scope is closed
// before Idle and Tap, and Idle lets any scrolling settle before the stylus comes down.
void ChooserFixture::TapButton(ce::HTREEITEM item) {
    const ce::HWND tree = Control(IDC_FOLDER_TREE);
    ce::POINT at;
    {
        ce::Device::HostScope scope(device());
        at = ItemPoint(tree, item, true);
    }
    Idle();
    Tap(at.x, at.y);
}

void ChooserFixture::TapText(ce::HTREEITEM item) {
    const ce::HWND tree = Control(IDC_FOLDER_TREE);
    ce::POINT at;
    {
        ce::Device::HostScope scope(device());
        at = ItemPoint(tree, item, false);
    }
    Idle();
    Tap(at.x, at.y);
}

// For {"Apps"} this opens the root if closed, finds "Apps" and opens that too. A missing name
// gives null; an empty list gives the opened root.
ce::HTREEITEM ChooserFixture::OpenPath(const std::vector<std::u16string>& texts) {
    ce::HTREEITEM at = TreeChild({}, u"\\");
    for (const std::u16string& text : texts) {
        if (!at)
            return {};
        // Tapping a branch that is already open would close it.
        if (!Expanded(at))
            TapButton(at);
        at = TreeChild(at, text);
    }
    // An item without children, such as a file, is left alone: it has no button, so the tap would
    // land on its text.
    if (at && !Expanded(at) && TreeItem(at).children)
        TapButton(at);
    return at;
}

std::vector<std::string> ChooserFixture::MessageBoxes() {
    std::vector<std::string> lines;
    for (const ce::ShownMessageBox& box : device().service<ce::MessageBoxLog>().boxes()) {
        const std::u16string line = box.caption + u": " + box.text;
        // Each character is narrowed to one byte, so ASCII messages come through unchanged.
        lines.emplace_back(line.begin(), line.end());
    }
    return lines;
}

bool ChooserFixture::TapItem(const std::string& selector, const std::string& text) {
    std::istringstream lines(Console("items " + selector));
    // Both quotes belong to the search, so "Note" does not match the line of "Notes". The
    // rectangle's numbers follow the space.
    const std::string quoted = "\"" + text + "\" ";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(quoted);
        if (at == std::string::npos)
            continue;
        // Edges 10 and 110 give a tap at x = 14; a narrow item from 10 to 14 is tapped at its
        // middle, 12.
        int l = 0, t = 0, r = 0, b = 0;
        if (std::sscanf(line.c_str() + at + quoted.size(), "%d,%d,%d,%d", &l, &t, &r, &b) != 4)
            return false;
        // Near the left of the item: a tree item's text may run past the tree's edge.
        Tap(std::min(l + 4, (l + r) / 2), (t + b) / 2);
        return true;
    }
    return false;
}

void ChooserFixture::MakeFile(const std::u16string& path) {
    {
        ce::Device::HostScope scope(device());
        // The search starts at 1 to skip the root's backslash. "\Apps\Tool.exe" makes "\Apps";
        // "\Apps\" makes the same folder through its last backslash and writes no file.
        // CreateDirectory's result is ignored, so folders that exist already do no harm.
        for (std::size_t slash = path.find(u'\\', 1); slash != std::u16string::npos; slash = path.find(u'\\', slash + 1))
            ce::CreateDirectory(path.substr(0, slash).c_str(), nullptr);
    }
    if (!path.ends_with(u'\\'))
        WriteFile(path, "x");
}

} // namespace taskwarden::testing
