/*
 * Hands out image list handles and checks on each lookup that the caller may use the list. The
 * owner is recorded at creation; Find compares it with the calling process, and the exit hook
 * removes lists by it. System lists are made on first request, shared and without an owner, and
 * SystemIndex fills them one keyed icon at a time under m_systemLock.
 */
#include "platform/user/ImageListState.h"

#include "platform/gdi/GdiState.h"
#include "platform/kernel/Process.h"
#include "platform/user/Resources.h"

namespace ce {

namespace {

constexpr DWORD kNoOwner = 0;

DWORD CallerProcess() { return OnDeviceThread() ? CurrentProcess().id() : kNoOwner; }

} // namespace

ImageListState::ImageListState(Device& device) {
    device.AddProcessExitHook([this](Process& process) { m_lists.RemoveOwnedBy(process.id()); });
}

HIMAGELIST ImageListState::Create(int cx, int cy, UINT flags) {
    if (cx <= 0 || cy <= 0)
        return HIMAGELIST{};
    const DWORD owner = CallerProcess();
    // The owner is given twice: to the list for Find's check, and to the table for removal at
    // process exit.
    return HIMAGELIST{m_lists.Add(std::make_shared<ImageListData>(cx, cy, flags, owner, ImageListData::Sharing::Private), owner)};
}

std::shared_ptr<ImageListData> ImageListState::Find(HIMAGELIST list) const {
    auto found = m_lists.Find(list.value);
    if (!found || (!found->shared() && found->owner() != CallerProcess()))
        return nullptr;
    return found;
}

bool ImageListState::Destroy(HIMAGELIST list) {
    auto found = Find(list);
    if (!found || found->shared())
        return false;
    return m_lists.Remove(list.value) != nullptr;
}

HIMAGELIST ImageListState::System(SystemImageList which) {
    std::lock_guard guard(m_systemLock);
    HIMAGELIST& list = m_system[static_cast<std::size_t>(which)];
    if (!list) {
        const int size = which == SystemImageList::Small ? SmallIconSize() : LargeIconSize();
        list = HIMAGELIST{m_lists.Add(std::make_shared<ImageListData>(size, size, ILC_COLOR24 | ILC_MASK, kNoOwner,
                                                                      ImageListData::Sharing::Shared),
                                      kNoOwner)};
    }
    return list;
}

int ImageListState::SystemIndex(SystemImageList which, const std::u16string& key, const std::function<HICON()>& make) {
    // System locks m_systemLock itself, and one thread cannot lock a std::mutex twice, so this
    // must come before the guard.
    const HIMAGELIST handle = System(which);
    std::lock_guard guard(m_systemLock);
    auto& index = m_systemIndex[static_cast<std::size_t>(which)];
    if (auto it = index.find(key); it != index.end())
        return it->second;
    // Runs with m_systemLock held, so `make` must not call System or SystemIndex.
    const HICON icon = make();
    auto& gdi = CurrentDevice().service<GdiState>();
    const auto picture = gdi.FindIcon(icon);
    const auto list = m_lists.Find(handle.value);
    const int at = picture && list ? list->ReplaceWithIcon(-1, *picture) : -1;
    // The list has its own copy of the pixels by now, so the icon goes whether or not it was
    // added.
    if (icon)
        gdi.DestroyIcon(icon);
    // A failure is not remembered: the next request for the key runs `make` again.
    if (at >= 0)
        index.emplace(key, at);
    return at;
}

ImageListState& CurrentImageLists() { return CurrentDevice().service<ImageListState>(); }

} // namespace ce
