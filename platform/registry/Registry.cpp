/*
 * Gives programs registry handles over a persistent store and tells watchers when a watched value
 * changes. Each call turns its handle into a KeyPlace, which holds the store's key id, the root
 * and the case-folded path below it; the id serves the store, the root and path serve the
 * watchers. Writes go to the store first and report to Changed only on success. The handle table
 * and the watcher list have separate locks, and neither is held while a watcher's callback runs.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/RegistryApi.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace ce {

namespace {

// Splits a key path at its backslashes. Empty names are skipped, so a leading backslash (as in
// "\SOFTWARE\Microsoft\Shell\Keys") or a trailing one names the same key as without it.
std::vector<std::u16string> SplitPath(std::u16string_view path) {
    // Taking "\A\\B\" as an example, the leading, doubled and trailing backslashes yield empty
    // pieces, and the result is A and B. An empty path gives no names, which callers take to mean
    // the parent key itself.
    std::vector<std::u16string> names;
    while (!path.empty()) {
        // Without a further backslash, find returns npos, and the minimum makes the rest of the
        // path the last name.
        const auto end = std::min(path.find(u'\\'), path.size());
        if (end > 0)
            names.emplace_back(path.substr(0, end));
        // The limit matters for the last name, where end + 1 would pass the end of the view.
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return names;
}

std::vector<std::u16string> Folded(std::vector<std::u16string> names) {
    for (auto& name : names)
        name = RegistryStore::FoldName(name);
    return names;
}

// Extends a handle's path by the names opened below it, so paths are always counted from the root.
std::vector<std::u16string> Joined(const std::vector<std::u16string>& head,
                                   const std::vector<std::u16string>& tail) {
    std::vector<std::u16string> path = head;
    path.insert(path.end(), tail.begin(), tail.end());
    return path;
}

std::filesystem::path DatabaseFile(const Device& device) {
    std::error_code ignored; // a root that cannot be made leaves a store that reports the failure
    std::filesystem::create_directories(device.root(), ignored);
    return device.root() / Registry::kFileName;
}

} // namespace

// The folder is made while the argument is evaluated, before the store is given the file's path.
Registry::Registry(Device& device) : m_store(DatabaseFile(device)) {}

// Roots are recognised without the table or its lock. For other keys a copy is returned, so the
// caller can go on using the place after another thread closes the handle.
std::optional<Registry::KeyPlace> Registry::Place(HKEY key) {
    if (const RegistryKeyId root = RegistryStore::RootKey(key))
        return KeyPlace{root, key, {}};
    std::lock_guard guard(m_handleLock);
    const auto it = m_handles.find(key.value);
    if (it == m_handles.end())
        return std::nullopt;
    return it->second;
}

HKEY Registry::AddHandle(KeyPlace place) {
    std::lock_guard guard(m_handleLock);
    // Handle numbers run from kFirstHandle to kLastHandle and then start over, so after a wrap the
    // next number may still be open and has to be skipped.
    while (m_handles.contains(m_nextHandle))
        m_nextHandle = m_nextHandle == kLastHandle ? kFirstHandle : m_nextHandle + 1;
    const HKEY key{m_nextHandle};
    m_handles.emplace(key.value, std::move(place));
    // Moving on at once keeps a number that has just been closed from being handed out again until
    // the range wraps.
    m_nextHandle = m_nextHandle == kLastHandle ? kFirstHandle : m_nextHandle + 1;
    return key;
}

bool Registry::HoldableName(std::u16string_view name) {
    return name.size() <= kMaxNameLength && name.find(u'\0') == std::u16string_view::npos;
}

LONG Registry::OpenKey(HKEY parent, std::u16string_view path, HKEY& key) {
    const auto place = Place(parent);
    if (!place)
        return ERROR_INVALID_HANDLE;
    // The store gets the names as the caller spelled them; the folded spelling is kept only for
    // matching watchers.
    const auto names = SplitPath(path);
    // A root opened as itself needs no handle of its own.
    if (names.empty() && RegistryStore::RootKey(parent)) {
        key = parent;
        return ERROR_SUCCESS;
    }
    RegistryKeyId id = 0;
    // On failure the caller's key is left as it was and no handle is added.
    if (const LONG result = m_store.OpenKey(place->id, names, id); result != ERROR_SUCCESS)
        return result;
    key = AddHandle(KeyPlace{id, place->root, Joined(place->folded_path, Folded(names))});
    return ERROR_SUCCESS;
}

LONG Registry::CreateKey(HKEY parent, std::u16string_view path, HKEY& key, DWORD& disposition) {
    const auto place = Place(parent);
    if (!place)
        return ERROR_INVALID_HANDLE;
    const auto names = SplitPath(path);
    // All names are checked before the store is called, so a bad name late in the path does not
    // leave the keys before it created.
    if (!std::ranges::all_of(names, [](const auto& name) { return HoldableName(name); }))
        return ERROR_INVALID_PARAMETER;
    if (names.empty() && RegistryStore::RootKey(parent)) {
        key = parent;
        disposition = REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    }
    RegistryKeyId id = 0;
    bool created = false;
    if (const LONG result = m_store.CreateKey(place->id, names, id, created); result != ERROR_SUCCESS)
        return result;
    key = AddHandle(KeyPlace{id, place->root, Joined(place->folded_path, Folded(names))});
    disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG Registry::CloseKey(HKEY key) {
    // Roots are never in the table, so closing one succeeds and changes nothing.
    if (RegistryStore::RootKey(key))
        return ERROR_SUCCESS;
    std::lock_guard guard(m_handleLock);
    return m_handles.erase(key.value) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG Registry::DeleteKey(HKEY parent, std::u16string_view path) {
    const auto place = Place(parent);
    if (!place)
        return ERROR_INVALID_HANDLE;
    const auto names = SplitPath(path);
    // With an empty path, the key the handle stands for is the one deleted.
    RegistryKeyId id = place->id;
    if (!names.empty()) {
        if (const LONG result = m_store.OpenKey(place->id, names, id); result != ERROR_SUCCESS)
            return result;
    }
    if (const LONG result = m_store.DeleteKey(id); result != ERROR_SUCCESS)
        return result;
    // The last argument makes this reach watchers of values in the deleted key and in keys below
    // it, whose values are gone too.
    Changed(place->root, Joined(place->folded_path, Folded(names)), {}, true);
    return ERROR_SUCCESS;
}

LONG Registry::QueryValue(HKEY key, std::u16string_view name, RegistryValue& value) {
    const auto place = Place(key);
    // The cast keeps both branches LONG; mixed with a DWORD, the conditional would become
    // unsigned.
    return place ? m_store.GetValue(place->id, name, value) : static_cast<LONG>(ERROR_INVALID_HANDLE);
}

LONG Registry::SetValue(HKEY key, std::u16string_view name, const RegistryValue& value) {
    const auto place = Place(key);
    if (!place)
        return ERROR_INVALID_HANDLE;
    // The empty name is the key's default value, which the phone holds like any other.
    if (!name.empty() && !HoldableName(name))
        return ERROR_INVALID_PARAMETER;
    if (const LONG result = m_store.SetValue(place->id, name, value); result != ERROR_SUCCESS)
        return result;
    // Watchers hold folded names, so the value name must be folded before it is compared with
    // theirs.
    Changed(place->root, place->folded_path, RegistryStore::FoldName(name), false);
    return ERROR_SUCCESS;
}

LONG Registry::DeleteValue(HKEY key, std::u16string_view name) {
    const auto place = Place(key);
    if (!place)
        return ERROR_INVALID_HANDLE;
    if (const LONG result = m_store.DeleteValue(place->id, name); result != ERROR_SUCCESS)
        return result;
    Changed(place->root, place->folded_path, RegistryStore::FoldName(name), false);
    return ERROR_SUCCESS;
}

LONG Registry::EnumKey(HKEY key, DWORD index, std::u16string& name) {
    const auto place = Place(key);
    return place ? m_store.EnumKey(place->id, index, name) : static_cast<LONG>(ERROR_INVALID_HANDLE);
}

LONG Registry::EnumValue(HKEY key, DWORD index, std::u16string& name, RegistryValue& value) {
    const auto place = Place(key);
    return place ? m_store.EnumValue(place->id, index, name, value) : static_cast<LONG>(ERROR_INVALID_HANDLE);
}

LONG Registry::QueryInfo(HKEY key, RegistryKeyInfo& info) {
    const auto place = Place(key);
    return place ? m_store.QueryInfo(place->id, info) : static_cast<LONG>(ERROR_INVALID_HANDLE);
}

// Returns 0 when the root handle is unknown or there is no callback. The watched key and value
// need not exist yet, since a missing one is remembered as having no value, and its later creation
// counts as a change.
RegistryWatchId Registry::Watch(HKEY root, std::u16string key, std::u16string value,
                                std::function<void()> onChange) {
    const auto place = Place(root);
    if (!place || !onChange)
        return 0;
    Watcher watcher{place->root, Joined(place->folded_path, Folded(SplitPath(key))),
                    RegistryStore::FoldName(value), std::nullopt,
                    std::make_shared<const std::function<void()>>(std::move(onChange))};
    std::lock_guard guard(m_watchLock);
    // The starting value is read under the same lock that adds the watcher. A write is therefore
    // either already in this value or has its Changed call wait for the lock and find the watcher.
    watcher.last = ReadWatched(watcher);
    const RegistryWatchId id = m_nextWatch++;
    m_watchers.emplace(id, std::move(watcher));
    return id;
}

void Registry::Unwatch(RegistryWatchId id) {
    std::lock_guard guard(m_watchLock);
    m_watchers.erase(id);
}

// Callers hold m_watchLock. The key is looked up from its root each time rather than by a stored
// id, so a watcher still works after its key is deleted and created again. Any failure to read
// counts as no value.
std::optional<RegistryValue> Registry::ReadWatched(const Watcher& watcher) {
    RegistryKeyId id = 0;
    RegistryValue value;
    if (m_store.OpenKey(RegistryStore::RootKey(watcher.root), watcher.folded_path, id) != ERROR_SUCCESS ||
        m_store.GetValue(id, watcher.folded_value, value) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Must be called after the store has changed and without m_watchLock held. The path and value name
// must be folded; with subtree set, the value name is not used.
void Registry::Changed(HKEY root, const std::vector<std::u16string>& path, std::u16string_view foldedValue,
                       bool subtree) {
    std::vector<std::shared_ptr<const std::function<void()>>> calls;
    {
        std::lock_guard guard(m_watchLock);
        for (auto& [id, watcher] : m_watchers) {
            if (watcher.root != root)
                continue;
            // For a subtree the watcher's path must begin with the changed one: A\B reaches
            // watchers of A\B and A\B\C, but not of A or A\BC. The size test comes first because
            // std::equal would otherwise read past a shorter watcher path.
            const bool touched = subtree
                                     ? watcher.folded_path.size() >= path.size() &&
                                           std::equal(path.begin(), path.end(), watcher.folded_path.begin())
                                     : watcher.folded_path == path && watcher.folded_value == foldedValue;
            if (!touched)
                continue;
            // Reading back rather than trusting the write keeps each watcher's view in step with the
            // file when two threads write the same value at once.
            auto now = ReadWatched(watcher);
            // Writing the value that was already there causes no call.
            if (now != watcher.last) {
                watcher.last = std::move(now);
                calls.push_back(watcher.on_change);
            }
        }
    }
    // Calls run after the lock is released, so a callback may itself write values, watch or
    // unwatch. The shared pointers keep each function alive if its watcher is removed meanwhile,
    // which also means a callback already collected can still run after Unwatch returns.
    for (const auto& call : calls)
        (*call)();
}

} // namespace ce
