#pragma once
// The device's registry: the store in the device root ("registry.db"), the table of open key
// handles, and the watchers of single values that the shell's change notifications are built on.
// The ce:: registry calls and the `reg` command reach it through the device.
//
// A watcher is told after a change of its value: a write of different data or type, the value's
// creation, or its removal, alone or with its key or a key above it. A write of the same data and type
// is no change and tells no one, as the phone's notification service only reports changes. Only writes
// made through this device are seen; another host process writing the same file is not.

#include "platform/kernel/Device.h"
#include "platform/kernel/Types.h"
#include "platform/registry/RegistryStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

using RegistryWatchId = std::uint64_t; // 0 is never a watch

class Registry final : public DeviceService {
  public:
    explicit Registry(Device& device);

    static constexpr const char* kFileName = "registry.db";
    // The longest name of a key (each part of a path) or a value that the phone holds. A longer name,
    // or one with a zero character (which no caller could ever name again), is refused with
    // ERROR_INVALID_PARAMETER when a key is created or a value written.
    static constexpr std::size_t kMaxNameLength = 255;
    static bool HoldableName(std::u16string_view name);

    // Key handles. `parent` is a root or an open key; the path is backslash-separated and may be
    // empty, which names `parent` itself.
    LONG OpenKey(HKEY parent, std::u16string_view path, HKEY& key);
    LONG CreateKey(HKEY parent, std::u16string_view path, HKEY& key, DWORD& disposition);
    LONG CloseKey(HKEY key);
    // Removes the subkey `path` of `parent` with everything below it; an empty path removes `parent`.
    LONG DeleteKey(HKEY parent, std::u16string_view path);

    LONG QueryValue(HKEY key, std::u16string_view name, RegistryValue& value);
    LONG SetValue(HKEY key, std::u16string_view name, const RegistryValue& value);
    LONG DeleteValue(HKEY key, std::u16string_view name);
    LONG EnumKey(HKEY key, DWORD index, std::u16string& name);
    LONG EnumValue(HKEY key, DWORD index, std::u16string& name, RegistryValue& value);
    LONG QueryInfo(HKEY key, RegistryKeyInfo& info);

    // Calls onChange after each change of the value `value` of the key `key` below `root` (a root or an
    // open key), whether or not the key exists yet. The callback runs on the writer's thread once the
    // write is on disk, with no registry lock held, so it may call the registry itself. Returns 0
    // when `root` is no valid key.
    RegistryWatchId Watch(HKEY root, std::u16string key, std::u16string value,
                          std::function<void()> onChange);
    // After Unwatch returns no new call starts; one already running on another thread may still finish.
    void Unwatch(RegistryWatchId id);

  private:
    // Handles of open keys stay below the roots' fixed numbers.
    static constexpr std::uint32_t kFirstHandle = 0x100;
    static constexpr std::uint32_t kLastHandle = 0x7FFFFFFF;

    // Where an open key sits: its row and its folded path from the root, for matching watchers.
    struct KeyPlace {
        RegistryKeyId id = 0;
        HKEY root;
        std::vector<std::u16string> folded_path;
    };
    struct Watcher {
        HKEY root;
        std::vector<std::u16string> folded_path;
        std::u16string folded_value;
        std::optional<RegistryValue> last; // what the watcher last saw; none while the value is absent
        std::shared_ptr<const std::function<void()>> on_change;
    };

    std::optional<KeyPlace> Place(HKEY key);
    HKEY AddHandle(KeyPlace place);
    std::optional<RegistryValue> ReadWatched(const Watcher& watcher);
    // Re-reads the watched values that the change may have touched and calls the watchers whose
    // value is no longer what they last saw. `subtree` means every value at or below `path` is touched.
    void Changed(HKEY root, const std::vector<std::u16string>& path, std::u16string_view foldedValue,
                 bool subtree);

    RegistryStore m_store;

    std::mutex m_handleLock;
    std::map<std::uint32_t, KeyPlace> m_handles;
    std::uint32_t m_nextHandle = kFirstHandle;

    std::mutex m_watchLock; // taken before the store's own lock, never after it
    std::map<RegistryWatchId, Watcher> m_watchers;
    RegistryWatchId m_nextWatch = 1;
};

} // namespace ce
