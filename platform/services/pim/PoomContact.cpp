/*
 * Exposes one contact by mapping each named text to a property key and passing it to a shared
 * PimItem. The text getters and setters run through GetText and PutText, so the null check and
 * result codes are the same for each field. Save and Delete return whatever the item answers.
 */
#include "platform/services/pim/PoomContact.h"

#include "platform/services/pim/PimProperties.h"

namespace ce {

// The output pointer is checked here on behalf of the public text getters, which pass theirs on
// unchecked.
HRESULT PoomContact::GetText(std::u16string_view name, std::u16string* value) const {
    if (!value)
        return E_POINTER;
    *value = m_item->Text(name);
    return S_OK;
}

// Answers S_OK whatever the text; a failure to store can show only in the result of Save.
HRESULT PoomContact::PutText(std::u16string_view name, LPCWSTR value) {
    m_item->SetText(name, value);
    return S_OK;
}

HRESULT PoomContact::get_Oid(LONG* oid) {
    if (!oid)
        return E_POINTER;
    *oid = static_cast<LONG>(m_item->oid());
    return S_OK;
}

HRESULT PoomContact::get_Oid(CEOID* oid) {
    if (!oid)
        return E_POINTER;
    *oid = m_item->oid();
    return S_OK;
}

HRESULT PoomContact::get_FileAs(std::u16string* value) {
    return GetText(kPropFileAs, value);
}
HRESULT PoomContact::put_FileAs(LPCWSTR value) {
    return PutText(kPropFileAs, value);
}
HRESULT PoomContact::get_FirstName(std::u16string* value) {
    return GetText(kPropFirstName, value);
}
HRESULT PoomContact::put_FirstName(LPCWSTR value) {
    return PutText(kPropFirstName, value);
}
HRESULT PoomContact::get_LastName(std::u16string* value) {
    return GetText(kPropLastName, value);
}
HRESULT PoomContact::put_LastName(LPCWSTR value) {
    return PutText(kPropLastName, value);
}
HRESULT PoomContact::get_MobileTelephoneNumber(std::u16string* value) {
    return GetText(kPropMobileTelephoneNumber, value);
}
HRESULT PoomContact::put_MobileTelephoneNumber(LPCWSTR value) {
    return PutText(kPropMobileTelephoneNumber, value);
}
HRESULT PoomContact::get_Email1Address(std::u16string* value) {
    return GetText(kPropEmail1Address, value);
}
HRESULT PoomContact::put_Email1Address(LPCWSTR value) {
    return PutText(kPropEmail1Address, value);
}

HRESULT PoomContact::OpenProperty(CEPROPID property, DWORD access, std::shared_ptr<IStream>* out) {
    if (!out)
        return E_POINTER;
    // Emptied before the property is checked, so a refused property leaves the caller with a null
    // stream.
    out->reset();
    // The picture is the one property opened as a stream; texts go through the getters above.
    if (property != PIMPR_PICTURE)
        return E_INVALIDARG;
    return m_item->OpenPicture(access, out);
}

HRESULT PoomContact::Save() {
    return m_item->Save();
}
HRESULT PoomContact::Delete() {
    return m_item->Delete();
}

} // namespace ce
