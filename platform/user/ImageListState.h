#pragma once
// The image lists of one device and their handles. A list belongs to the process that made it: that
// process alone can use it, and its lists go when it ends. The shell's two system lists (small and
// large icons) belong to no process, are found by every one, and survive ImageList_Destroy; an
// entry's index in them is kept by a key (a folder, an extension, a program) so that it is made once.

#include "platform/kernel/Device.h"
#include "platform/kernel/HandleTable.h"
#include "platform/user/ImageList.h"
#include "platform/user/ImageListData.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ce {

enum class SystemImageList { Small, Large };

class ImageListState final : public DeviceService {
public:
    explicit ImageListState(Device& device);

    HIMAGELIST Create(int cx, int cy, UINT flags);
    // The list, or null when the handle names none, or one of another process.
    std::shared_ptr<ImageListData> Find(HIMAGELIST list) const;
    // False for a bad handle; a system list stays and answers false.
    bool Destroy(HIMAGELIST list);

    HIMAGELIST System(SystemImageList which);
    // The index of `key` in a system list, adding the icon `make` draws the first time it is asked;
    // -1 when `make` gives no icon.
    int SystemIndex(SystemImageList which, const std::u16string& key, const std::function<HICON()>& make);

private:
    static constexpr std::uint32_t kFirstList = 0x00400000;

    HandleTable<ImageListData> m_lists{kFirstList};
    std::mutex m_systemLock;
    std::array<HIMAGELIST, 2> m_system;
    std::array<std::map<std::u16string, int>, 2> m_systemIndex;
};

ImageListState& CurrentImageLists();

} // namespace ce
