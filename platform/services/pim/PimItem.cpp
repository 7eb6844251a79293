/*
 * Keeps one contact or appointment in memory between reading and saving it. The setters write into
 * the record and note the name, so that Save passes the store only what changed; a picture
 * committed through a stream waits beside them for the same Save. WrapPimItem puts the item behind
 * the object that suits its folder.
 */
#include "platform/services/pim/PimItem.h"

#include "platform/services/com/MemoryStream.h"
#include "platform/services/pim/PimProperties.h"
#include "platform/services/pim/PoomAppointment.h"
#include "platform/services/pim/PoomContact.h"
#include "platform/services/pim/Restriction.h"

#include <algorithm>

namespace ce {

// The view returned points at the constant, not at the caller's name, so it may outlive the
// argument: "fileas" in contacts gives FileAs, while "Subject" there gives null.
std::optional<std::u16string_view> FindTextProperty(int folder, std::u16string_view name) {
    auto find = [&](const auto& names) -> std::optional<std::u16string_view> {
        for (std::u16string_view known : names)
            if (EqualIgnoringCase(known, name))
                return known;
        return std::nullopt;
    };
    if (folder == olFolderContacts)
        return find(kContactTextProperties);
    if (folder == olFolderCalendar)
        return find(kAppointmentTextProperties);
    return std::nullopt;
}

// A missing name and a value held as a number both read as empty text.
std::u16string PimItem::Text(std::u16string_view name) const {
    auto it = m_record.values.find(std::u16string(name));
    if (it == m_record.values.end())
        return {};
    if (const auto* text = std::get_if<std::u16string>(&it->second))
        return *text;
    return {};
}

void PimItem::SetText(std::u16string_view name, LPCWSTR value) {
    m_record.values[std::u16string(name)] = std::u16string(value ? value : u"");
    MarkChanged(name);
}

double PimItem::Number(std::u16string_view name) const {
    auto it = m_record.values.find(std::u16string(name));
    if (it == m_record.values.end())
        return 0.0;
    if (const auto* number = std::get_if<double>(&it->second))
        return *number;
    return 0.0;
}

void PimItem::SetNumber(std::u16string_view name, double value) {
    m_record.values[std::u16string(name)] = value;
    MarkChanged(name);
}

// Keeps a name once however often it is set, so Save writes it a single time.
void PimItem::MarkChanged(std::u16string_view name) {
    if (std::find(m_changed.begin(), m_changed.end(), name) == m_changed.end())
        m_changed.emplace_back(name);
}

HRESULT PimItem::OpenPicture(DWORD access, std::shared_ptr<IStream>* out) {
    if (!out)
        return E_POINTER;
    out->reset();
    if (m_record.folder != olFolderContacts)
        return E_INVALIDARG;
    bool writable = (access & GENERIC_WRITE) != 0;
    // A committed but unsaved picture wins over the stored one; an item with identifier 0 has
    // nothing stored to look up.
    std::optional<std::vector<BYTE>> bytes = m_picture;
    if (!bytes && m_record.oid != 0)
        bytes = m_store.ReadPicture(m_record.oid);
    if (!bytes && !writable)
        return E_FAIL; // nothing to read
    // Held weakly so that an open stream does not keep the item alive. This needs the item to be
    // owned by a shared_ptr, as WrapPimItem arranges.
    std::weak_ptr<PimItem> owner = weak_from_this();
    auto onCommit = [owner](const std::vector<BYTE>& committed) -> HRESULT {
        auto item = owner.lock();
        if (!item)
            return STG_E_REVERTED; // the item was released before the stream
        item->m_picture = committed;
        return S_OK;
    };
    *out = std::make_shared<MemoryStream>(bytes.value_or(std::vector<BYTE>{}),
                                          writable ? StreamAccess::ReadWrite : StreamAccess::Read, onCommit);
    return S_OK;
}

HRESULT PimItem::Save() {
    if (m_deleted || !m_store.Save(m_record, m_changed, m_picture))
        return E_FAIL;
    // Reached only when the store succeeded, so a failed save keeps the names and the picture for
    // another try.
    m_changed.clear();
    m_picture.reset();
    return S_OK;
}

HRESULT PimItem::Delete() {
    if (m_record.oid == 0 || !m_store.Delete(m_record.oid))
        return E_FAIL;
    // From here on Save fails, whatever was changed.
    m_deleted = true;
    return S_OK;
}

std::shared_ptr<IDispatch> WrapPimItem(PimStore& store, PimRecord record) {
    // Read before the record is moved away.
    int folder = record.folder;
    auto item = std::make_shared<PimItem>(store, std::move(record));
    if (folder == olFolderContacts)
        return std::make_shared<PoomContact>(std::move(item));
    if (folder == olFolderCalendar)
        return std::make_shared<PoomAppointment>(std::move(item));
    return nullptr;
}

} // namespace ce
