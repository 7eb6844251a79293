/*
 * Reads and writes the item tables through SQLite. The methods that touch the database take the
 * lock, which is not recursive, and then work through OpenLocked and Query, which expect it held;
 * the file is opened on first use. List, At and Load select the same four columns, which Query
 * folds into records. Save puts the item, its changed values and its picture into one transaction.
 */
#include "platform/services/pim/PimStore.h"

#include <sqlite3.h>

namespace ce {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS items (oid INTEGER PRIMARY KEY AUTOINCREMENT, folder INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS item_values (
    oid INTEGER NOT NULL REFERENCES items(oid) ON DELETE CASCADE,
    name TEXT NOT NULL COLLATE NOCASE,
    value,
    PRIMARY KEY (oid, name));
CREATE TABLE IF NOT EXISTS pictures (
    oid INTEGER PRIMARY KEY REFERENCES items(oid) ON DELETE CASCADE,
    data BLOB NOT NULL);
PRAGMA foreign_keys = ON;
)";

constexpr int kBusyTimeoutMs = 5000;

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }
    // Callers cast an int or a CEOID to std::int64_t first, since either would convert equally
    // well to double and make the call ambiguous.
    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }
    // The length goes in bytes, so three characters give 6, and SQLITE_TRANSIENT makes SQLite take
    // its own copy.
    void Bind(int index, const std::u16string& text) {
        sqlite3_bind_text16(m_stmt, index, text.data(), static_cast<int>(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT);
    }
    void Bind(int index, double value) { sqlite3_bind_double(m_stmt, index, value); }
    void Bind(int index, const std::vector<BYTE>& bytes) {
        // A zero-length blob still has to be a blob, not NULL, for an empty picture to stay set.
        if (bytes.empty())
            sqlite3_bind_zeroblob(m_stmt, index, 0);
        else
            sqlite3_bind_blob(m_stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(m_stmt); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

std::u16string ColumnText(sqlite3_stmt* stmt, int column) {
    const void* text = sqlite3_column_text16(stmt, column);
    // Asked for after the text, because fetching it may convert the value to UTF-16 and change its
    // length.
    int bytes = sqlite3_column_bytes16(stmt, column);
    if (!text)
        return {};
    return std::u16string(static_cast<const char16_t*>(text),
                          static_cast<std::size_t>(bytes) / sizeof(char16_t));
}

bool Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

void PimStore::Closer::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

PimStore::PimStore(Device& device) : m_path(device.root() / kFileName) {}

PimStore::~PimStore() = default;

bool PimStore::Open() {
    std::lock_guard guard(m_lock);
    return OpenLocked();
}

// The caller holds m_lock. m_db is set only once the schema is in place, so after a failure the
// next call tries afresh.
bool PimStore::OpenLocked() {
    if (m_db)
        return true;
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(m_path.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a connection even when opening fails, and that one must be closed
    // too, so it gets its owner before rc is tested.
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (!Execute(db.get(), kSchema))
        return false;
    m_db = std::move(db);
    return true;
}

// Needs m_lock held. The arguments bind to ?1, ?2 and so on in order. A file that will not open or
// a statement that will not compile gives an empty list, just as no match does.
std::vector<PimRecord> PimStore::Query(const char* sql, const std::vector<std::int64_t>& arguments) {
    std::vector<PimRecord> records;
    if (!OpenLocked())
        return records;
    Statement stmt(m_db.get(), sql);
    if (!stmt.ok())
        return records;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        stmt.Bind(static_cast<int>(i + 1), arguments[i]);
    // Rows come as (oid, folder, name, value), grouped by item in collection order.
    while (stmt.Step() == SQLITE_ROW) {
        auto oid = static_cast<CEOID>(sqlite3_column_int64(stmt.get(), 0));
        // Rows with identifiers 7, 7 and 9 make two records. This relies on an item's rows being
        // adjacent, hence the ORDER BY in List.
        if (records.empty() || records.back().oid != oid)
            records.push_back(PimRecord{oid, sqlite3_column_int(stmt.get(), 1), {}});
        // The left join gives an item without values one row with a null name; its record stays,
        // with no values.
        if (sqlite3_column_type(stmt.get(), 2) == SQLITE_NULL)
            continue;
        std::u16string name = ColumnText(stmt.get(), 2);
        if (sqlite3_column_type(stmt.get(), 3) == SQLITE_FLOAT ||
            sqlite3_column_type(stmt.get(), 3) == SQLITE_INTEGER)
            records.back().values[name] = sqlite3_column_double(stmt.get(), 3);
        else
            records.back().values[name] = ColumnText(stmt.get(), 3);
    }
    return records;
}

std::vector<PimRecord> PimStore::List(int folder) {
    std::lock_guard guard(m_lock);
    return Query(
        "SELECT i.oid, i.folder, v.name, v.value FROM items i LEFT JOIN item_values v ON v.oid = i.oid "
        "WHERE i.folder = ?1 ORDER BY i.oid",
        {folder});
}

int PimStore::Count(int folder) {
    std::lock_guard guard(m_lock);
    if (!OpenLocked())
        return 0;
    Statement stmt(m_db.get(), "SELECT COUNT(*) FROM items WHERE folder = ?1");
    if (!stmt.ok())
        return 0;
    stmt.Bind(1, static_cast<std::int64_t>(folder));
    return stmt.Step() == SQLITE_ROW ? sqlite3_column_int(stmt.get(), 0) : 0;
}

std::optional<PimRecord> PimStore::At(int folder, int position) {
    if (position < 0)
        return std::nullopt;
    std::lock_guard guard(m_lock);
    // The inner select picks the item before the join, so OFFSET counts items and not value rows:
    // position 1 is the second item even if the first has five values.
    auto records = Query("SELECT i.oid, i.folder, v.name, v.value FROM "
                         "(SELECT oid, folder FROM items WHERE folder = ?1 ORDER BY oid LIMIT 1 OFFSET ?2) i "
                         "LEFT JOIN item_values v ON v.oid = i.oid ORDER BY i.oid",
                         {folder, position});
    if (records.empty())
        return std::nullopt;
    return records.front();
}

std::optional<PimRecord> PimStore::Load(CEOID oid) {
    std::lock_guard guard(m_lock);
    auto records = Query("SELECT i.oid, i.folder, v.name, v.value FROM items i LEFT JOIN item_values v "
                         "ON v.oid = i.oid WHERE i.oid = ?1",
                         {static_cast<std::int64_t>(oid)});
    if (records.empty())
        return std::nullopt;
    return records.front();
}

bool PimStore::Save(PimRecord& record, const std::vector<std::u16string>& changedNames,
                    const std::optional<std::vector<BYTE>>& picture) {
    std::lock_guard guard(m_lock);
    if (!OpenLocked())
        return false;
    sqlite3* db = m_db.get();
    // Takes the write lock at once, so no other connection can delete the item between the check
    // below and the commit.
    if (!Execute(db, "BEGIN IMMEDIATE"))
        return false;
    auto fail = [&] {
        Execute(db, "ROLLBACK");
        return false;
    };
    CEOID oid = record.oid;
    if (oid == 0) {
        Statement insert(db, "INSERT INTO items (folder) VALUES (?1)");
        insert.Bind(1, static_cast<std::int64_t>(record.folder));
        if (!insert.ok() || insert.Step() != SQLITE_DONE)
            return fail();
        oid = static_cast<CEOID>(sqlite3_last_insert_rowid(db));
    } else {
        Statement exists(db, "SELECT 1 FROM items WHERE oid = ?1");
        exists.Bind(1, static_cast<std::int64_t>(oid));
        if (!exists.ok() || exists.Step() != SQLITE_ROW)
            return fail(); // deleted meanwhile
    }
    for (const std::u16string& name : changedNames) {
        auto it = record.values.find(name);
        if (it == record.values.end())
            continue;
        Statement put(db, "INSERT OR REPLACE INTO item_values (oid, name, value) VALUES (?1, ?2, ?3)");
        put.Bind(1, static_cast<std::int64_t>(oid));
        put.Bind(2, name);
        std::visit([&](const auto& value) { put.Bind(3, value); }, it->second);
        if (!put.ok() || put.Step() != SQLITE_DONE)
            return fail();
    }
    if (picture) {
        Statement put(db, "INSERT OR REPLACE INTO pictures (oid, data) VALUES (?1, ?2)");
        put.Bind(1, static_cast<std::int64_t>(oid));
        put.Bind(2, *picture);
        if (!put.ok() || put.Step() != SQLITE_DONE)
            return fail();
    }
    if (!Execute(db, "COMMIT"))
        return fail();
    // Set only after the commit, so a new record whose save failed keeps 0 and is inserted at the
    // next try.
    record.oid = oid;
    return true;
}

bool PimStore::Delete(CEOID oid) {
    std::lock_guard guard(m_lock);
    if (!OpenLocked())
        return false;
    Statement remove(m_db.get(), "DELETE FROM items WHERE oid = ?1");
    remove.Bind(1, static_cast<std::int64_t>(oid));
    // sqlite3_changes leaves out rows removed by a cascade, so 1 means that the item existed;
    // deleting it again gives false.
    return remove.ok() && remove.Step() == SQLITE_DONE && sqlite3_changes(m_db.get()) == 1;
}

std::optional<std::vector<BYTE>> PimStore::ReadPicture(CEOID oid) {
    std::lock_guard guard(m_lock);
    if (!OpenLocked())
        return std::nullopt;
    Statement read(m_db.get(), "SELECT data FROM pictures WHERE oid = ?1");
    read.Bind(1, static_cast<std::int64_t>(oid));
    if (!read.ok() || read.Step() != SQLITE_ROW)
        return std::nullopt;
    const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(read.get(), 0));
    int size = sqlite3_column_bytes(read.get(), 0);
    // SQLite returns a null pointer for a zero-length blob. The row is there, so the picture is
    // set but empty, which differs from null.
    if (!data || size <= 0)
        return std::vector<BYTE>{};
    return std::vector<BYTE>(data, data + size);
}

} // namespace ce
