/*
 * Keeps the registry tree in an SQLite file: one row per key, linked to its parent, and one row
 * per value, both found by a case-folded copy of their name. The constructor opens the file, sets
 * up the schema and prepares the statements; if any of that fails the connection is dropped and
 * later operations report ERROR_REGISTRY_IO_FAILED. Operations take m_lock first, because they
 * share one connection, its prepared statements and the m_paths cache, and the helpers they call
 * rely on that lock being held. StatementUse brackets each use of a prepared statement, and
 * WriteTransaction brackets each change so that an early return undoes it.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/registry/RegistryApi.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace ce {

namespace {

// How long a call waits for another connection (a second device or host process) to finish writing.
constexpr int kBusyTimeoutMs = 5000;
// The pause between attempts in ExecWaitingWhileBusy, whose total wait is bounded by
// kBusyTimeoutMs.
constexpr int kBusyRetryMs = 5;
// Stored in the file as SQLite's user_version, in the same transaction as the schema.
constexpr int kSchemaVersion = 1;

// These ids must match the rows that kSchema inserts. RootKey hands them out without looking at
// the database.
constexpr RegistryKeyId kClassesRootId = 1;
constexpr RegistryKeyId kCurrentUserId = 2;
constexpr RegistryKeyId kLocalMachineId = 3;
// DeleteKey refuses ids up to this one, so the roots must keep the lowest ids.
constexpr RegistryKeyId kLastRootId = kLocalMachineId;

// Keys: one row per key, roots first with fixed ids. AUTOINCREMENT keeps the id of a deleted key from
// being handed to a new one, so a stale handle cannot reach a stranger's key.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES keys(id),
    name TEXT NOT NULL,
    fold TEXT NOT NULL,
    UNIQUE(parent, fold));
CREATE TABLE IF NOT EXISTS vals(
    key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    fold TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, fold));
INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES
    (1, NULL, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),
    (2, NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),
    (3, NULL, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE');
)sql";

// Puts a statement back for its next use however the call leaves.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        // Reset ends the statement's run and with it any read it still holds open. It leaves
        // bindings alone, so these are cleared separately and no argument carries over into the
        // next use.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // Parameter indexes start at 1, while the column indexes of the readers below start at 0.
    void Bind(int index, std::int64_t number) { sqlite3_bind_int64(m_statement, index, number); }
    void Bind(int index, std::u16string_view text) {
        // An empty view may carry no pointer, which SQLite would take for NULL.
        static constexpr char16_t kEmpty[] = u"";
        // The length is passed in bytes, so the view needs no terminator. SQLITE_TRANSIENT makes
        // SQLite take its own copy, which matters because callers bind temporaries such as the
        // result of FoldName that are gone before Step runs.
        sqlite3_bind_text16(m_statement, index, text.empty() ? kEmpty : text.data(),
                            static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }
    void Bind(int index, const std::vector<BYTE>& bytes) {
        // An empty vector may have a null data pointer, which would bind NULL and break the
        // column's NOT NULL rule. A zero-length blob keeps an empty value storable.
        if (bytes.empty())
            sqlite3_bind_zeroblob(m_statement, index, 0);
        else
            sqlite3_bind_blob(m_statement, index, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(m_statement); }

    std::int64_t Number(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::u16string Text(int column) const {
        // The text must be fetched before its size, since this call may convert it to UTF-16 and
        // the byte count has to describe the converted form. 8 bytes give 4 characters.
        const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(m_statement, column));
        const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes16(m_statement, column));
        return text ? std::u16string(text, bytes / sizeof(char16_t)) : std::u16string();
    }
    std::vector<BYTE> Bytes(int column) const {
        const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(m_statement, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column));
        // SQLite returns a null pointer for a zero-length blob, so null here reads back as an
        // empty value.
        return data ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>();
    }

  private:
    sqlite3_stmt* m_statement;
};

// Switching a new file to WAL can meet another connection doing the same; SQLite then reports the
// file busy at once instead of calling the busy handler, so the switch is retried for as long.
int ExecWaitingWhileBusy(sqlite3* db, const char* sql) {
    for (int waited = 0;; waited += kBusyRetryMs) {
        const int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        // The mask reduces an extended result code to its primary one, so every kind of busy is
        // retried. With 5 ms steps up to 5000 ms, that makes at most 1000 sleeps before the busy
        // result is returned.
        if ((result & 0xFF) != SQLITE_BUSY || waited >= kBusyTimeoutMs)
            return result;
        sqlite3_sleep(kBusyRetryMs);
    }
}

// For statements that yield no rows: a row counts as failure just as an error does.
bool Run(sqlite3_stmt* statement) {
    StatementUse use(statement);
    return use.Step() == SQLITE_DONE;
}

// A write transaction. BEGIN IMMEDIATE takes the write lock up front, so a busy file is waited for
// through the busy timeout instead of failing half-way; what is not committed is rolled back.
class WriteTransaction {
  public:
    // The three statements are borrowed and must outlive this object. When BEGIN fails, m_open
    // stays false and the destructor has nothing to roll back, so callers must check open() before
    // writing. Transactions of this kind do not nest, as SQLite refuses a BEGIN inside another.
    WriteTransaction(sqlite3_stmt* begin, sqlite3_stmt* commit, sqlite3_stmt* rollback)
        : m_commit(commit), m_rollback(rollback), m_open(Run(begin)) {}
    ~WriteTransaction() {
        if (m_open)
            Run(m_rollback);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool open() const { return m_open; }
    bool Commit() {
        // A failed COMMIT leaves m_open set, so the destructor still rolls back and the connection
        // does not stay inside a transaction.
        if (!m_open || !Run(m_commit))
            return false;
        m_open = false;
        return true;
    }

  private:
    sqlite3_stmt* m_commit;
    sqlite3_stmt* m_rollback;
    bool m_open;
};

// Takes the extended code, because the primary one lumps all constraint failures together. A
// foreign key failure on an insert means that the key row it refers to is gone, which callers see
// as ERROR_KEY_DELETED.
LONG WriteFailure(int code) {
    return code == SQLITE_CONSTRAINT_FOREIGNKEY ? ERROR_KEY_DELETED : ERROR_REGISTRY_IO_FAILED;
}

// Maps a character to the upper-case form used for comparing names. One character in gives one
// out, so folding never changes a name's length. The result is stored in the fold columns, so
// altering a mapping would make names already in a file unreachable if they contain that
// character.
char16_t FoldChar(char16_t c) {
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
    // For example 0xE9 becomes 0xC9. 0xFF is left to its own case below because its capital lies
    // outside Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // Latin-1 letters, not the division sign
        return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A pairs its letters upper then lower, with the odd start in two runs.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return static_cast<char16_t>(c & ~1u);
    // Capitals are odd in these two runs, so an even character steps down by one: 0x13A becomes
    // 0x139.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1u) ? c : static_cast<char16_t>(c - 1);
    // 0x3B1 becomes 0x391. Final sigma needs its own case since subtracting 0x20 would give 0x3A2,
    // which is not a letter.
    if (c >= 0x3B1 && c <= 0x3CB) // Greek; final sigma folds with sigma
        return c == 0x3C2 ? char16_t{0x3A3} : static_cast<char16_t>(c - 0x20);
    if (c == 0x3AC)
        return 0x386;
    // The accented vowels sit at other distances from their capitals than the plain letters do:
    // 0x3AD becomes 0x388 here, and 0x3CD becomes 0x38E further down.
    if (c >= 0x3AD && c <= 0x3AF)
        return static_cast<char16_t>(c - 0x25);
    if (c == 0x3CC)
        return 0x38C;
    if (c == 0x3CD || c == 0x3CE)
        return static_cast<char16_t>(c - 0x3F);
    if (c >= 0x430 && c <= 0x44F) // Cyrillic
        return static_cast<char16_t>(c - 0x20);
    // This run lies 0x50 above its capitals, not 0x20: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 0x50);
    // Even capitals again, so 0x461 becomes 0x460. The gap between the two ranges is left
    // unfolded.
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF))
        return static_cast<char16_t>(c & ~1u);
    if (c >= 0xFF41 && c <= 0xFF5A) // full-width Latin
        return static_cast<char16_t>(c - 0x20);
    return c;
}

// Counts UTF-16 units without a terminator, the measure in which name lengths are reported.
DWORD Length(const std::u16string& text) {
    return static_cast<DWORD>(text.size());
}

std::vector<std::u16string> FoldedPath(std::span<const std::u16string> path) {
    std::vector<std::u16string> folded;
    folded.reserve(path.size());
    for (const auto& name : path)
        folded.push_back(RegistryStore::FoldName(name));
    return folded;
}

} // namespace

void RegistryStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void RegistryStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

RegistryStore::RegistryStore(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(
        file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite can hand back a connection even when opening fails, and it must still be closed, so
    // ownership is taken before the result is checked.
    m_db.reset(raw);
    // Closing with statements still prepared is safe: the connection goes when the last one does.
    if (opened != SQLITE_OK || !CreateSchema())
        m_db.reset();
}

RegistryStore::~RegistryStore() = default;

bool RegistryStore::CreateSchema() {
    sqlite3* db = m_db.get();
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // WAL with full synchronisation: a commit has reached the disk when it returns, so neither a
    // killed process nor a power cut loses a write that the caller saw succeed.
    if (ExecWaitingWhileBusy(db, "PRAGMA journal_mode=WAL") != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
        return false;
    // These three name no table and can be prepared before the schema exists. The statements
    // further down refer to keys and vals, so they must wait until the schema is committed.
    m_begin = Prepare("BEGIN IMMEDIATE");
    m_commit = Prepare("COMMIT");
    m_rollback = Prepare("ROLLBACK");
    if (!m_begin || !m_commit || !m_rollback)
        return false;
    {
        WriteTransaction transaction(m_begin.get(), m_commit.get(), m_rollback.get());
        if (!transaction.open() || sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        const std::string version = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if (sqlite3_exec(db, version.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            !transaction.Commit())
            return false;
    }
    m_findChild = Prepare("SELECT id FROM keys WHERE parent=?1 AND fold=?2");
    m_insertKey = Prepare("INSERT INTO keys(parent, name, fold) VALUES(?1, ?2, ?3)");
    m_keyExists = Prepare("SELECT 1 FROM keys WHERE id=?1");
    // The recursive part gathers the key and all its descendants, and one DELETE removes them
    // together. Parent references are checked when the statement ends, so the order in which rows
    // go does not matter. The values follow through ON DELETE CASCADE, which works only with
    // foreign_keys on.
    m_deleteKey = Prepare("WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
                          "SELECT keys.id FROM keys JOIN tree ON keys.parent=tree.id) "
                          "DELETE FROM keys WHERE id IN tree");
    m_getValue = Prepare("SELECT type, data FROM vals WHERE key=?1 AND fold=?2");
    // A value keeps the spelling of its name from when it was first set, as a key does.
    m_setValue = Prepare("INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
                         "ON CONFLICT(key, fold) DO UPDATE SET type=excluded.type, data=excluded.data");
    m_deleteValue = Prepare("DELETE FROM vals WHERE key=?1 AND fold=?2");
    // An index is a position in the current order, not a lasting identity. Creating or deleting a
    // key whose folded name sorts earlier shifts the ones after it.
    m_enumKey = Prepare("SELECT name FROM keys WHERE parent=?1 ORDER BY fold LIMIT 1 OFFSET ?2");
    // Values come in the order in which their rows were added. Overwriting a value updates its row
    // in place, so it keeps its position.
    m_enumValue = Prepare("SELECT name, type, data FROM vals WHERE key=?1 ORDER BY rowid LIMIT 1 OFFSET ?2");
    m_listKeys = Prepare("SELECT name FROM keys WHERE parent=?1");
    m_listValues = Prepare("SELECT name, length(data) FROM vals WHERE key=?1");
    return m_findChild && m_insertKey && m_keyExists && m_deleteKey && m_getValue && m_setValue &&
           m_deleteValue && m_enumKey && m_enumValue && m_listKeys && m_listValues;
}

RegistryStore::Statement RegistryStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused for long. The -1
    // makes it read up to the terminator.
    if (sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

RegistryKeyId RegistryStore::RootKey(HKEY root) {
    if (root == HKEY_CLASSES_ROOT)
        return kClassesRootId;
    if (root == HKEY_CURRENT_USER)
        return kCurrentUserId;
    if (root == HKEY_LOCAL_MACHINE)
        return kLocalMachineId;
    // No key row has id 0, so it can stand for "not a root".
    return 0;
}

std::u16string RegistryStore::FoldName(std::u16string_view name) {
    std::u16string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldChar);
    return folded;
}

bool RegistryStore::KeyExists(RegistryKeyId key) {
    StatementUse use(m_keyExists.get());
    use.Bind(1, key);
    return use.Step() == SQLITE_ROW;
}

// Explains a lookup that found no row: the item may be absent from a living key, or the key itself
// may be gone. The caller supplies the code for the first case.
LONG RegistryStore::Missing(RegistryKeyId key, LONG whenKeyExists) {
    return KeyExists(key) ? whenKeyExists : static_cast<LONG>(ERROR_KEY_DELETED);
}

// Looks up one level only, by folded name. `child` is written on success alone, and "not found"
// stays distinct from a database error because CreateKey creates a key only for the former.
LONG RegistryStore::FindChild(RegistryKeyId parent, std::u16string_view fold, RegistryKeyId& child) {
    StatementUse use(m_findChild.get());
    use.Bind(1, parent);
    use.Bind(2, fold);
    switch (use.Step()) {
    case SQLITE_ROW:
        child = use.Number(0);
        return ERROR_SUCCESS;
    case SQLITE_DONE:
        return ERROR_FILE_NOT_FOUND;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

LONG RegistryStore::Walk(RegistryKeyId parent, const std::vector<std::u16string>& folded,
                         RegistryKeyId& key) {
    // An empty path names `parent` itself, but the key may have been deleted since its id was
    // obtained, so it is checked.
    if (folded.empty()) {
        if (!KeyExists(parent))
            return ERROR_KEY_DELETED;
        key = parent;
        return ERROR_SUCCESS;
    }
    // A remembered id is trusted only while its row exists, because another connection may have
    // deleted the key. Checking the last key is enough: deleting an ancestor removes its
    // descendants too, and ids are not reused, so a key made again under the same path has a new
    // id. A stale entry is dropped and the path walked afresh.
    if (const auto it = m_paths.find(PathEntry(parent, folded)); it != m_paths.end()) {
        if (KeyExists(it->second)) {
            key = it->second;
            return ERROR_SUCCESS;
        }
        m_paths.erase(it);
    }
    RegistryKeyId current = parent;
    for (const auto& name : folded)
        if (const LONG result = FindChild(current, name, current); result != ERROR_SUCCESS)
            return result;
    Remember(parent, folded, current);
    key = current;
    return ERROR_SUCCESS;
}

void RegistryStore::Remember(RegistryKeyId parent, std::vector<std::u16string> folded, RegistryKeyId key) {
    // Walk answers an empty path before it looks at the cache, so such an entry would never be
    // read.
    if (folded.empty())
        return;
    // The whole cache is emptied when full. That costs some repeated walks but no correctness,
    // since entries can be rebuilt from the database.
    if (m_paths.size() >= kMaxRemembered)
        m_paths.clear();
    m_paths.insert_or_assign(PathEntry(parent, std::move(folded)), key);
}

LONG RegistryStore::OpenKey(RegistryKeyId parent, std::span<const std::u16string> path, RegistryKeyId& key) {
    std::lock_guard guard(m_lock);
    if (!m_db)
        return ERROR_REGISTRY_IO_FAILED;
    return Walk(parent, FoldedPath(path), key);
}

LONG RegistryStore::CreateKey(RegistryKeyId parent, std::span<const std::u16string> path, RegistryKeyId& key,
                              bool& created) {
    std::lock_guard guard(m_lock);
    if (!m_db)
        return ERROR_REGISTRY_IO_FAILED;
    const auto folded = FoldedPath(path);
    // Most creations find the key there already; only a missing one takes the write lock.
    if (Walk(parent, folded, key) == ERROR_SUCCESS) {
        created = false;
        return ERROR_SUCCESS;
    }
    WriteTransaction transaction(m_begin.get(), m_commit.get(), m_rollback.get());
    if (!transaction.open())
        return ERROR_REGISTRY_IO_FAILED;
    // The parent may have vanished before the write lock was obtained. With an empty path this is
    // also where a deleted parent ends up, after Walk has failed.
    if (!KeyExists(parent))
        return ERROR_KEY_DELETED;
    // Walk again under the write lock: another connection may have made some of the levels since.
    RegistryKeyId current = parent;
    bool madeLast = false;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        RegistryKeyId child = 0;
        const LONG lookup = FindChild(current, folded[i], child);
        // Records whether the latest level was missing, so after the loop it speaks for the last
        // name. If only "A" of "A\B\C" exists, B and C are inserted and `created` becomes true; if
        // another connection has just made all three, it is false.
        madeLast = lookup == ERROR_FILE_NOT_FOUND;
        if (lookup == ERROR_SUCCESS) {
            current = child;
            continue;
        }
        if (!madeLast)
            return lookup;
        StatementUse insert(m_insertKey.get());
        insert.Bind(1, current);
        // The given spelling is kept for enumeration while the folded one serves lookups. Levels
        // that already exist keep the spelling they were created with.
        insert.Bind(2, path[i]);
        insert.Bind(3, folded[i]);
        // The error code is read while the failed insert is still the connection's latest call,
        // before the rollback on the way out can replace it.
        if (insert.Step() != SQLITE_DONE)
            return WriteFailure(sqlite3_extended_errcode(m_db.get()));
        current = sqlite3_last_insert_rowid(m_db.get());
    }
    if (!transaction.Commit())
        return ERROR_REGISTRY_IO_FAILED;
    // Remembered only after the commit: a rollback also takes back the id counter, so an
    // uncommitted id could later belong to another key.
    Remember(parent, folded, current);
    key = current;
    created = madeLast;
    return ERROR_SUCCESS;
}

LONG RegistryStore::DeleteKey(RegistryKeyId key) {
    // Covers the three roots and also 0 or a negative id, before any lock is taken.
    if (key <= kLastRootId)
        return ERROR_ACCESS_DENIED;
    std::lock_guard guard(m_lock);
    if (!m_db)
        return ERROR_REGISTRY_IO_FAILED;
    WriteTransaction transaction(m_begin.get(), m_commit.get(), m_rollback.get());
    if (!transaction.open())
        return ERROR_REGISTRY_IO_FAILED;
    // A DELETE that matches nothing also finishes normally, so a key that is already gone has to
    // be detected beforehand.
    if (!KeyExists(key))
        return ERROR_KEY_DELETED;
    {
        StatementUse use(m_deleteKey.get());
        use.Bind(1, key);
        if (use.Step() != SQLITE_DONE)
            return ERROR_REGISTRY_IO_FAILED;
    }
    if (!transaction.Commit())
        return ERROR_REGISTRY_IO_FAILED;
    // Entries of the removed keys would be found stale anyway; dropping them keeps the map small.
    m_paths.clear();
    return ERROR_SUCCESS;
}

LONG RegistryStore::GetValue(RegistryKeyId key, std::u16string_view name, RegistryValue& value) {
    std::lock_guard guard(m_lock);
    if (!m_db)
        return ERROR_REGISTRY_IO_FAILED;
    {
        StatementUse use(m_getValue.get());
        use.Bind(1, key);
        use.Bind(2, FoldName(name));
        const int step = use.Step();
        if (step == SQLITE_ROW) {
            value.type = static_cast<DWORD>(use.Number(0));
            value.data = use.Bytes(1);
            return ERROR_SUCCESS;
        }
        if (step != SQLITE_DONE)
            return ERROR_REGISTRY_IO_FAILED;
    }
    return Missing(key, ERROR_FILE_NOT_FOUND);
}

// Inserts or overwrites in one statement without first checking that the key exists: the foreign
// key rejects a value whose key is gone, and WriteFailure turns that into ERROR_KEY_DELETED.
LONG RegistryStore::SetValue(RegistryKeyId key, std::u16string_view name, const RegistryValue& value) {
    std::lock_guard guard(m_lock);
    if (!m_db)
        return ERROR_REGISTRY_IO_FAILED;
    WriteTransaction transaction(m_begin.get(), m_commit.get(), m_rollback.get());
    if (!transaction.open())
        return ERROR_REGISTRY_IO_FAILED;
    {
        StatementUse use(m_setValue.get());
        use.Bind(1, key);
        use.Bind(2, name);
        use.Bind(3, FoldName(name));
        use.Bind(4, static_cast<std::int64_t>(value.type));
        use.Bind(5, value.data);
        if (use.Step() != SQLITE_DONE)
            return WriteFailure(sqlite3_extended_errcode(m_db.get()));
    }
    return transaction.Commit() ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

LONG RegistryStore::DeleteValue(RegistryKeyId key, std::u16string_view name) {
    std::lock_guard guard(m_lock);
    if (!m_db)
        return ERROR_REGISTRY_IO_FAILED;
    WriteTransaction transaction(m_begin.get(), m_commit.get(), m_rollback.get());
    if (!transaction.open())
        return ERROR_REGISTRY_IO_FAILED;
    {
        StatementUse use(m_deleteValue.get());
        use.Bind(1, key);
        use.Bind(2, FoldName(name));
        if (use.Step() != SQLITE_DONE)
            return ERROR_REGISTRY_IO_FAILED;
    }
    // Deleting nothing is no SQL error, so the row count decides. Returning here without a commit
    // rolls back a transaction that changed nothing.
    if (sqlite3_changes(m_db.get()) == 0)
        return Missing(key, ERROR_FILE_NOT_FOUND);
    return transaction.Commit() ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

LONG RegistryStore::EnumKey(RegistryKeyId key, DWORD index, std::u16string& name) {
    std::lock_guard guard(m_lock);
    if (!m_db)
        return ERROR_REGISTRY_IO_FAILED;
    {
        StatementUse use(m_enumKey.get());
        use.Bind(1, key);
        use.Bind(2, static_cast<std::int64_t>(index));
        const int step = use.Step();
        if (step == SQLITE_ROW) {
            name = use.Text(0);
            return ERROR_SUCCESS;
        }
        if (step != SQLITE_DONE)
            return ERROR_REGISTRY_IO_FAILED;
    }
    // Running past the last subkey gives ERROR_NO_MORE_ITEMS, which ends a caller's loop, while a
    // key deleted during the enumeration gives ERROR_KEY_DELETED.
    return Missing(key, ERROR_NO_MORE_ITEMS);
}

LONG RegistryStore::EnumValue(RegistryKeyId key, DWORD index, std::u16string& name, RegistryValue& value) {
    std::lock_guard guard(m_lock);
    if (!m_db)
        return ERROR_REGISTRY_IO_FAILED;
    {
        StatementUse use(m_enumValue.get());
        use.Bind(1, key);
        use.Bind(2, static_cast<std::int64_t>(index));
        const int step = use.Step();
        if (step == SQLITE_ROW) {
            name = use.Text(0);
            value.type = static_cast<DWORD>(use.Number(1));
            value.data = use.Bytes(2);
            return ERROR_SUCCESS;
        }
        if (step != SQLITE_DONE)
            return ERROR_REGISTRY_IO_FAILED;
    }
    return Missing(key, ERROR_NO_MORE_ITEMS);
}

LONG RegistryStore::QueryInfo(RegistryKeyId key, RegistryKeyInfo& info) {
    std::lock_guard guard(m_lock);
    if (!m_db)
        return ERROR_REGISTRY_IO_FAILED;
    if (!KeyExists(key))
        return ERROR_KEY_DELETED;
    // Totals are gathered in a local and copied out at the end, so a failure half-way leaves the
    // caller's `info` unchanged.
    RegistryKeyInfo result;
    {
        StatementUse use(m_listKeys.get());
        use.Bind(1, key);
        int step;
        while ((step = use.Step()) == SQLITE_ROW) {
            ++result.subkeys;
            // Subkeys "Ab" and "Main" give a count of 2 and a longest name of 4. With no subkeys
            // both stay as RegistryKeyInfo initialises them.
            result.max_subkey_length = std::max(result.max_subkey_length, Length(use.Text(0)));
        }
        if (step != SQLITE_DONE)
            return ERROR_REGISTRY_IO_FAILED;
    }
    {
        StatementUse use(m_listValues.get());
        use.Bind(1, key);
        int step;
        while ((step = use.Step()) == SQLITE_ROW) {
            ++result.values;
            result.max_value_name_length = std::max(result.max_value_name_length, Length(use.Text(0)));
            // Column 1 is length(data), which for a blob counts bytes, so the sizes are known
            // without copying the data out.
            result.max_value_length = std::max(result.max_value_length, static_cast<DWORD>(use.Number(1)));
        }
        if (step != SQLITE_DONE)
            return ERROR_REGISTRY_IO_FAILED;
    }
    info = result;
    return ERROR_SUCCESS;
}

} // namespace ce
