#pragma once
// What a contact or an appointment object holds: its record as last read or changed, the names
// changed since, and a picture committed through a property stream but not yet saved.

#include "platform/services/pim/PimStore.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ce {

class PimItem : public std::enable_shared_from_this<PimItem> {
  public:
    PimItem(PimStore& store, PimRecord record) : m_store(store), m_record(std::move(record)) {}

    CEOID oid() const { return m_record.oid; }
    int folder() const { return m_record.folder; }

    std::u16string Text(std::u16string_view name) const;
    void SetText(std::u16string_view name, LPCWSTR value);
    double Number(std::u16string_view name) const;
    void SetNumber(std::u16string_view name, double value);

    HRESULT OpenPicture(DWORD access, std::shared_ptr<IStream>* out);
    HRESULT Save();
    HRESULT Delete();

  private:
    void MarkChanged(std::u16string_view name);

    PimStore& m_store;
    PimRecord m_record;
    std::vector<std::u16string> m_changed;
    std::optional<std::vector<BYTE>> m_picture;
    bool m_deleted = false;
};

// The object for a stored or new record: a contact or an appointment by its folder.
std::shared_ptr<IDispatch> WrapPimItem(PimStore& store, PimRecord record);

} // namespace ce
