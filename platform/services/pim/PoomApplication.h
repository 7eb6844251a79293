/*
 * Implements both versions of the application interface in one class that holds no items, just a
 * reference to the store, which has to outlive it, and the logon flag tested before folders or
 * items are handed out.
 */
#pragma once
// The application object over the device's store.

#include "platform/services/pim/PimStore.h"
#include "platform/services/pim/Poom.h"

namespace ce {

class PoomApplication final : public IPOutlookApp2 {
  public:
    explicit PoomApplication(PimStore& store) : m_store(store) {}

    HRESULT Logon(HWND owner) override;
    HRESULT Logoff() override;
    HRESULT GetDefaultFolder(int folder, std::shared_ptr<IFolder>* out) override;
    HRESULT CreateItem(int itemKind, std::shared_ptr<IDispatch>* out) override;
    HRESULT GetItemFromOid(CEOID oid, std::shared_ptr<IDispatch>* out) override;
    HRESULT GetItemFromOidEx(CEOID oid, DWORD reserved, std::shared_ptr<IItem>* out) override;

  private:
    PimStore& m_store;
    bool m_loggedOn = false;
};

} // namespace ce
