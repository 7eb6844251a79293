#pragma once
// The registry's keys and values in one SQLite file. Keys form trees under the fixed roots; each key
// is a row with its parent, so a handle can hold a key's row id and survive unrelated changes. Names
// are kept as they were given and found through a folded copy, so "Software" and "SOFTWARE" are one
// key. Every call is one transaction that is on disk when the call returns.
//
// One store is one connection; it serialises its own callers. Several stores (devices, host processes)
// may use the same file at once: SQLite's locking keeps them consistent and a busy file is waited for.

#include "platform/kernel/Types.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ce {

using RegistryKeyId = std::int64_t;

struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> data;
    bool operator==(const RegistryValue&) const = default;
};

struct RegistryKeyInfo {
    DWORD subkeys = 0;
    DWORD max_subkey_length = 0; // characters, without the terminator
    DWORD values = 0;
    DWORD max_value_name_length = 0;
    DWORD max_value_length = 0; // bytes
};

class RegistryStore {
  public:
    // Opens, creating when missing, the database file. A file that cannot be opened leaves a store
    // whose every call fails with ERROR_REGISTRY_IO_FAILED, as a phone with a broken hive would.
    explicit RegistryStore(const std::filesystem::path& file);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    bool is_open() const { return m_db != nullptr; }

    // The row of a predefined root (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE), or 0.
    static RegistryKeyId RootKey(HKEY root);
    // The form in which names are compared: a simple upper-case mapping of the Latin, Greek and
    // Cyrillic letters that the phone's code pages cover.
    static std::u16string FoldName(std::u16string_view name);

    // `path` holds the names below `parent`, one per level; an empty path is `parent` itself.
    LONG OpenKey(RegistryKeyId parent, std::span<const std::u16string> path, RegistryKeyId& key);
    LONG CreateKey(RegistryKeyId parent, std::span<const std::u16string> path, RegistryKeyId& key,
                   bool& created);
    // Removes the key with its subkeys and values. Roots cannot be removed.
    LONG DeleteKey(RegistryKeyId key);

    LONG GetValue(RegistryKeyId key, std::u16string_view name, RegistryValue& value);
    LONG SetValue(RegistryKeyId key, std::u16string_view name, const RegistryValue& value);
    LONG DeleteValue(RegistryKeyId key, std::u16string_view name);

    // Subkeys are listed by name without regard to case, values in the order they were first set.
    LONG EnumKey(RegistryKeyId key, DWORD index, std::u16string& name);
    LONG EnumValue(RegistryKeyId key, DWORD index, std::u16string& name, RegistryValue& value);
    LONG QueryInfo(RegistryKeyId key, RegistryKeyInfo& info);

  private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    bool CreateSchema();
    Statement Prepare(const char* sql);
    bool KeyExists(RegistryKeyId key);
    LONG FindChild(RegistryKeyId parent, std::u16string_view fold, RegistryKeyId& child);
    // Finds the key at the folded path below parent, through the remembered paths when it can.
    LONG Walk(RegistryKeyId parent, const std::vector<std::u16string>& folded, RegistryKeyId& key);
    void Remember(RegistryKeyId parent, std::vector<std::u16string> folded, RegistryKeyId key);
    // Tells apart "nothing there" from "the key itself is gone" after a lookup found no row.
    LONG Missing(RegistryKeyId key, LONG whenKeyExists);

    // Every statement outside a transaction is a read transaction of its own, whose file locking costs
    // more than the lookup; so the rows of paths already walked are kept. A key's path never changes
    // and a deleted key's id is never given again, so an entry is right whenever its row still exists,
    // whoever deleted or made keys in between.
    static constexpr std::size_t kMaxRemembered = 1024;
    using PathEntry = std::pair<RegistryKeyId, std::vector<std::u16string>>;

    std::mutex m_lock;
    std::map<PathEntry, RegistryKeyId> m_paths;
    std::unique_ptr<sqlite3, DatabaseCloser> m_db;
    Statement m_findChild;
    Statement m_insertKey;
    Statement m_keyExists;
    Statement m_deleteKey;
    Statement m_getValue;
    Statement m_setValue;
    Statement m_deleteValue;
    Statement m_enumKey;
    Statement m_enumValue;
    Statement m_listKeys;
    Statement m_listValues;
    Statement m_begin;
    Statement m_commit;
    Statement m_rollback;
};

} // namespace ce
