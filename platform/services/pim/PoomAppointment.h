#pragma once
// An appointment object: its subject and its start as an automation date.

#include "platform/services/pim/PimItem.h"
#include "platform/services/pim/Poom.h"

#include <memory>

namespace ce {

class PoomAppointment final : public IAppointment, public IItem {
  public:
    explicit PoomAppointment(std::shared_ptr<PimItem> item) : m_item(std::move(item)) {}

    HRESULT get_Oid(LONG* oid) override;
    HRESULT get_Oid(CEOID* oid) override;
    HRESULT get_Subject(std::u16string* value) override;
    HRESULT put_Subject(LPCWSTR value) override;
    HRESULT get_Start(DATE* value) override;
    HRESULT put_Start(DATE value) override;
    // Appointments have no stream properties.
    HRESULT OpenProperty(CEPROPID property, DWORD access, std::shared_ptr<IStream>* out) override;
    HRESULT Save() override;
    HRESULT Delete() override;

  private:
    std::shared_ptr<PimItem> m_item;
};

} // namespace ce
