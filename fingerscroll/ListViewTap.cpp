/*
 * Replays a tap or a hold on a list view through messages to the list and its parent. Both entry
 * points hit-test the client point first, drop the old selection and select the item found, if
 * there is one. Only the tap notifies the parent and takes the focus.
 */
#include "fingerscroll/ListViewTap.h"

#include "platform/user/CommonControls.h"
#include "platform/user/User.h"

namespace swipedeck {

namespace {

constexpr ce::UINT kFocusedSelected = ce::LVIS_FOCUSED | ce::LVIS_SELECTED;
constexpr ce::UINT kStateImageUnchecked = 1;
constexpr ce::UINT kStateImageChecked = 2;
constexpr int kNoItem = -1;
constexpr ce::UINT kStateImageShift = 12;

// The index sits in bits 12 to 15: a state of 0x2000 gives 2, the checked image.
ce::UINT StateImageIndex(ce::UINT state) { return (state & ce::LVIS_STATEIMAGEMASK) >> kStateImageShift; }

void SetItemState(ce::HWND list, int item, ce::UINT state, ce::UINT mask) {
    ce::LVITEM record{};
    record.state = state;
    record.stateMask = mask;
    ce::SendMessage(list, ce::LVM_SETITEMSTATE, static_cast<ce::WPARAM>(item), reinterpret_cast<ce::LPARAM>(&record));
}

ce::LVHITTESTINFO HitTest(ce::HWND list, ce::POINT clientPoint) {
    ce::LVHITTESTINFO hit{};
    hit.pt = clientPoint;
    ce::SendMessage(list, ce::LVM_HITTEST, 0, reinterpret_cast<ce::LPARAM>(&hit));
    return hit;
}

} // namespace

void ClickListItem(ce::HWND list, ce::POINT clientPoint) {
    const ce::LVHITTESTINFO hit = HitTest(list, clientPoint);
    const ce::HWND parent = ce::GetParent(list);

    ce::NMLISTVIEW record{};
    record.hdr.hwndFrom = list;
    record.hdr.idFrom = static_cast<ce::UINT>(ce::GetDlgCtrlID(list));
    record.hdr.code = ce::NM_CLICK;
    record.iItem = hit.iItem;
    record.iSubItem = hit.iSubItem;
    record.ptAction = clientPoint;

    // Searching from -1 starts before the first item, so this finds the first selected one, or -1
    // when there is none.
    const int selected = static_cast<int>(
        ce::SendMessage(list, ce::LVM_GETNEXTITEM, static_cast<ce::WPARAM>(kNoItem), ce::LVNI_SELECTED));
    // With nothing selected the index is -1, and the list then clears both states on every item.
    SetItemState(list, selected, 0, kFocusedSelected);
    // Item -1 would mean every item to the list: a tap below the last row selects nothing.
    const bool onItem = hit.iItem != kNoItem;
    if (onItem)
        SetItemState(list, hit.iItem, kFocusedSelected, kFocusedSelected);
    // Sent for a tap on empty space too, with item -1. SendMessage returns once the parent has
    // handled it, so the record on the stack can be used again below.
    ce::SendMessage(parent, ce::WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<ce::LPARAM>(&record));
    if (onItem) {
        ce::SendMessage(list, ce::LVM_ENSUREVISIBLE, static_cast<ce::WPARAM>(hit.iItem), ce::TRUE);
        if (hit.flags == ce::LVHT_ONITEMSTATEICON) {
            const auto state = static_cast<ce::UINT>(ce::SendMessage(list, ce::LVM_GETITEMSTATE,
                                                                     static_cast<ce::WPARAM>(hit.iItem),
                                                                     ce::LVIS_STATEIMAGEMASK));
            // Index 1 becomes 2; any other index becomes 1.
            const ce::UINT image = StateImageIndex(state) == kStateImageUnchecked ? kStateImageChecked
                                                                                             : kStateImageUnchecked;
            SetItemState(list, hit.iItem, ce::INDEXTOSTATEIMAGEMASK(image), ce::LVIS_STATEIMAGEMASK);
        }
        // Same item and point as the click, with only the code changed; it follows the toggle, so
        // a parent that reads the check box here sees its new state.
        record.hdr.code = ce::LVN_ITEMACTIVATE;
        ce::SendMessage(parent, ce::WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<ce::LPARAM>(&record));
    }
    ce::SetFocus(list);
}

void SelectHeldItem(ce::HWND list, ce::POINT clientPoint) {
    const ce::LVHITTESTINFO hit = HitTest(list, clientPoint);
    const int mark = static_cast<int>(ce::SendMessage(list, ce::LVM_GETSELECTIONMARK, 0, 0));
    // The old item comes from the selection mark here, not from a search. Without this check a
    // mark of -1 would clear every item.
    if (mark != kNoItem)
        SetItemState(list, mark, 0, kFocusedSelected);
    if (hit.iItem != kNoItem)
        SetItemState(list, hit.iItem, kFocusedSelected, kFocusedSelected);
}

} // namespace swipedeck
