/*
 * Creates the application object and gates the store behind its logon flag. CoCreateInstance
 * checks the interface and CreateApplication the rest; the object then refuses folders and items
 * with E_FAIL until Logon has opened the store. What it hands out works on the store directly and
 * does not look at the flag again.
 */
#include "platform/services/pim/PoomApplication.h"

#include "platform/services/pim/PimItem.h"
#include "platform/services/pim/PoomFolder.h"

namespace ce {

HRESULT PoomApplication::Logon(HWND) {
    m_loggedOn = m_store.Open();
    return m_loggedOn ? S_OK : E_FAIL;
}

// Only the flag changes: the store stays open, and an item handed out before can still be saved.
HRESULT PoomApplication::Logoff() {
    m_loggedOn = false;
    return S_OK;
}

HRESULT PoomApplication::GetDefaultFolder(int folder, std::shared_ptr<IFolder>* out) {
    if (!out)
        return E_POINTER;
    out->reset();
    if (!m_loggedOn)
        return E_FAIL;
    if (folder != olFolderCalendar && folder != olFolderContacts)
        return E_INVALIDARG;
    *out = std::make_shared<PoomFolder>(m_store, folder);
    return S_OK;
}

HRESULT PoomApplication::CreateItem(int itemKind, std::shared_ptr<IDispatch>* out) {
    if (!out)
        return E_POINTER;
    out->reset();
    if (!m_loggedOn)
        return E_FAIL;
    // Identifier 0 marks a record that is not in the store yet; its first Save inserts it.
    if (itemKind == olContactItem)
        *out = WrapPimItem(m_store, PimRecord{0, olFolderContacts, {}});
    else if (itemKind == olAppointmentItem)
        *out = WrapPimItem(m_store, PimRecord{0, olFolderCalendar, {}});
    else
        return E_INVALIDARG;
    return S_OK;
}

HRESULT PoomApplication::GetItemFromOid(CEOID oid, std::shared_ptr<IDispatch>* out) {
    if (!out)
        return E_POINTER;
    out->reset();
    if (!m_loggedOn)
        return E_FAIL;
    // Null stands alike for an unknown identifier and for a store that could not be read.
    auto record = m_store.Load(oid);
    if (!record)
        return E_INVALIDARG;
    *out = WrapPimItem(m_store, std::move(*record));
    return *out ? S_OK : E_INVALIDARG;
}

HRESULT PoomApplication::GetItemFromOidEx(CEOID oid, DWORD reserved, std::shared_ptr<IItem>* out) {
    if (!out)
        return E_POINTER;
    out->reset();
    if (reserved != 0)
        return E_INVALIDARG;
    // Goes through GetItemFromOid, so its logon check and lookup hold here too; a nonzero reserved
    // is refused before either.
    std::shared_ptr<IDispatch> item;
    HRESULT hr = GetItemFromOid(oid, &item);
    if (FAILED(hr))
        return hr;
    return QueryInterface(item, out);
}

namespace {

template <class Interface>
HRESULT CreateApplication(REFCLSID clsid, const IUnknown* outer, DWORD context,
                          std::shared_ptr<Interface>* out) {
    if (!out)
        return E_POINTER;
    out->reset();
    HRESULT hr = CoCheckCreation(outer, context);
    if (FAILED(hr))
        return hr;
    if (clsid != CLSID_Application)
        return REGDB_E_CLASSNOTREG;
    *out = std::make_shared<PoomApplication>(CurrentDevice().service<PimStore>());
    return S_OK;
}

} // namespace

HRESULT CoCreateInstance(REFCLSID clsid, const IUnknown* outer, DWORD context, REFIID iid,
                         std::shared_ptr<IPOutlookApp>* out) {
    // Either identifier fits this pointer type because IPOutlookApp2 derives from IPOutlookApp;
    // the overload below accepts only the second version's.
    if (iid != IID_IPOutlookApp && iid != IID_IPOutlookApp2) {
        // A null out has not been ruled out yet, as CreateApplication tests it only later.
        if (out)
            out->reset();
        return E_NOINTERFACE;
    }
    return CreateApplication(clsid, outer, context, out);
}

HRESULT CoCreateInstance(REFCLSID clsid, const IUnknown* outer, DWORD context, REFIID iid,
                         std::shared_ptr<IPOutlookApp2>* out) {
    if (iid != IID_IPOutlookApp2) {
        if (out)
            out->reset();
        return E_NOINTERFACE;
    }
    return CreateApplication(clsid, outer, context, out);
}

} // namespace ce
