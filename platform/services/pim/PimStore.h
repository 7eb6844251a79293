#pragma once
// The contact and calendar store of one device: a SQLite file in the device root holding every item
// with its folder, its named values and its picture. Item identifiers are never reused, so an
// identifier kept across a deletion finds nothing. Every call is one statement or one transaction;
// a call that returned true is on disk.

#include "platform/kernel/Device.h"
#include "platform/services/pim/Poom.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace ce {

using PimValue = std::variant<std::u16string, double>;

struct PimRecord {
    CEOID oid = 0; // 0 until first saved
    int folder = 0;
    std::map<std::u16string, PimValue> values; // names as the object model spells them
};

class PimStore final : public DeviceService {
  public:
    static constexpr const char* kFileName = "pim.db";

    explicit PimStore(Device& device);
    ~PimStore() override;

    // Opens (and if need be creates) the file; false when it cannot be opened.
    bool Open();

    // The folder's items in collection order, without their pictures.
    std::vector<PimRecord> List(int folder);
    int Count(int folder);
    std::optional<PimRecord> At(int folder, int position); // position from 0
    std::optional<PimRecord> Load(CEOID oid);

    // Writes the named values of the record, and the picture when one is given; a record without an
    // identifier is added to its folder and gets one. Everything or nothing is written.
    bool Save(PimRecord& record, const std::vector<std::u16string>& changedNames,
              const std::optional<std::vector<BYTE>>& picture);
    bool Delete(CEOID oid);

    // Null when the item has no picture.
    std::optional<std::vector<BYTE>> ReadPicture(CEOID oid);

  private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    bool OpenLocked();
    std::vector<PimRecord> Query(const char* sql, const std::vector<std::int64_t>& arguments);

    std::filesystem::path m_path;
    std::mutex m_lock;
    std::unique_ptr<sqlite3, Closer> m_db;
};

} // namespace ce
