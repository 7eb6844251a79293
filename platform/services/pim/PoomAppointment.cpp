/*
 * Exposes one stored appointment by passing reads, writes, Save and Delete to a shared PimItem. No
 * value is cached here, so objects over the same item see the same subject and start. Getters
 * refuse a null output pointer before they touch the item.
 */
#include "platform/services/pim/PoomAppointment.h"

#include "platform/services/pim/PimProperties.h"

namespace ce {

HRESULT PoomAppointment::get_Oid(LONG* oid) {
    if (!oid)
        return E_POINTER;
    *oid = static_cast<LONG>(m_item->oid());
    return S_OK;
}

HRESULT PoomAppointment::get_Oid(CEOID* oid) {
    if (!oid)
        return E_POINTER;
    *oid = m_item->oid();
    return S_OK;
}

HRESULT PoomAppointment::get_Subject(std::u16string* value) {
    if (!value)
        return E_POINTER;
    *value = m_item->Text(kPropSubject);
    return S_OK;
}

HRESULT PoomAppointment::put_Subject(LPCWSTR value) {
    m_item->SetText(kPropSubject, value);
    return S_OK;
}

HRESULT PoomAppointment::get_Start(DATE* value) {
    if (!value)
        return E_POINTER;
    *value = m_item->Number(kPropStart);
    return S_OK;
}

HRESULT PoomAppointment::put_Start(DATE value) {
    SYSTEMTIME check;
    // The conversion serves as a range check and its result is dropped. NaN, infinities and dates
    // outside the years 100 to 9999 are refused before the item changes.
    if (!VariantTimeToSystemTime(value, &check))
        return E_INVALIDARG;
    m_item->SetNumber(kPropStart, value);
    return S_OK;
}

HRESULT PoomAppointment::OpenProperty(CEPROPID, DWORD, std::shared_ptr<IStream>* out) {
    if (!out)
        return E_POINTER;
    // Cleared first, so the caller does not keep an older stream beside the error.
    out->reset();
    return E_INVALIDARG;
}

HRESULT PoomAppointment::Save() {
    return m_item->Save();
}
HRESULT PoomAppointment::Delete() {
    return m_item->Delete();
}

} // namespace ce
