/*
 * Declares a contact that serves two interfaces from one shared item, so a change made through
 * either is seen through the other. The object holds no contact data itself.
 */
#pragma once
// A contact object: its named texts, and as an item its picture stream property.

#include "platform/services/pim/PimItem.h"
#include "platform/services/pim/Poom.h"

#include <memory>

namespace ce {

class PoomContact final : public IContact, public IItem {
  public:
    // The item must not be null, since the methods use it without a check.
    explicit PoomContact(std::shared_ptr<PimItem> item) : m_item(std::move(item)) {}

    // The two get_Oid overloads are told apart by pointer type alone, so a bare nullptr argument
    // would be ambiguous.
    HRESULT get_Oid(LONG* oid) override;
    HRESULT get_Oid(CEOID* oid) override;
    HRESULT get_FileAs(std::u16string* value) override;
    HRESULT put_FileAs(LPCWSTR value) override;
    HRESULT get_FirstName(std::u16string* value) override;
    HRESULT put_FirstName(LPCWSTR value) override;
    HRESULT get_LastName(std::u16string* value) override;
    HRESULT put_LastName(LPCWSTR value) override;
    HRESULT get_MobileTelephoneNumber(std::u16string* value) override;
    HRESULT put_MobileTelephoneNumber(LPCWSTR value) override;
    HRESULT get_Email1Address(std::u16string* value) override;
    HRESULT put_Email1Address(LPCWSTR value) override;
    HRESULT OpenProperty(CEPROPID property, DWORD access, std::shared_ptr<IStream>* out) override;
    HRESULT Save() override;
    HRESULT Delete() override;

  private:
    HRESULT GetText(std::u16string_view name, std::u16string* value) const;
    HRESULT PutText(std::u16string_view name, LPCWSTR value);

    // Shared ownership keeps the item alive as long as this object.
    std::shared_ptr<PimItem> m_item;
};

} // namespace ce
