/*
 * Gives indexed access, searching and creation over one folder's records, wrapping each record as
 * an item object on its way out. Find parses and checks a restriction, then FindAfter scans for
 * the first match; FindNext resumes behind the oid that was found last.
 */
#include "platform/services/pim/PoomItemCollection.h"

#include "platform/services/pim/PimItem.h"
#include "platform/services/pim/PimProperties.h"

namespace ce {

HRESULT PoomItemCollection::get_Count(int* count) {
    if (!count)
        return E_POINTER;
    *count = m_store.Count(m_folder);
    return S_OK;
}

HRESULT PoomItemCollection::Item(int index, std::shared_ptr<IDispatch>* out) {
    if (!out)
        return E_POINTER;
    out->reset();
    if (index < 1)
        return E_INVALIDARG;
    // Callers count from 1 and the store from 0, so Item(1) reads position 0.
    auto record = m_store.At(m_folder, index - 1);
    if (!record)
        return E_INVALIDARG;
    *out = WrapPimItem(m_store, std::move(*record));
    return S_OK;
}

HRESULT PoomItemCollection::Find(LPCWSTR restriction, std::shared_ptr<IDispatch>* out) {
    if (!out)
        return E_POINTER;
    out->reset();
    // The old search is dropped before parsing, so after a failed Find, FindNext finds nothing
    // rather than continuing the earlier search.
    m_restriction.reset();
    m_lastFound = 0;
    auto parsed = Restriction::Parse(restriction ? std::u16string_view(restriction) : std::u16string_view());
    if (!parsed)
        return E_INVALIDARG;
    // FindAfter dereferences the FindTextProperty result unchecked, so unknown names must be
    // refused here.
    for (const std::u16string& name : parsed->PropertyNames())
        if (!FindTextProperty(m_folder, name))
            return E_INVALIDARG;
    m_restriction = std::move(parsed);
    return FindAfter(0, out);
}

HRESULT PoomItemCollection::FindNext(std::shared_ptr<IDispatch>* out) {
    if (!out)
        return E_POINTER;
    out->reset();
    if (!m_restriction || m_lastFound == 0)
        return S_OK; // nothing was found before, so nothing follows
    return FindAfter(m_lastFound, out);
}

HRESULT PoomItemCollection::FindAfter(CEOID last, std::shared_ptr<IDispatch>* out) {
    for (PimRecord& record : m_store.List(m_folder)) {
        // Resuming by oid still works if the last found record has been deleted. It relies on the
        // list being in ascending oid order, or later matches would be skipped.
        if (record.oid <= last)
            continue;
        auto value = [&](std::u16string_view name) -> std::u16string {
            auto spelled = FindTextProperty(m_folder, name);
            auto it = record.values.find(std::u16string(*spelled));
            if (it == record.values.end())
                return {};
            const auto* text = std::get_if<std::u16string>(&it->second);
            return text ? *text : std::u16string();
        };
        if (m_restriction->Matches(value)) {
            m_lastFound = record.oid;
            *out = WrapPimItem(m_store, std::move(record));
            return S_OK;
        }
    }
    // Zero marks the search as finished, so further FindNext calls return null until a new Find.
    m_lastFound = 0;
    return S_OK;
}

HRESULT PoomItemCollection::Add(std::shared_ptr<IDispatch>* out) {
    if (!out)
        return E_POINTER;
    *out = WrapPimItem(m_store, PimRecord{0, m_folder, {}});
    return *out ? S_OK : E_FAIL;
}

} // namespace ce
