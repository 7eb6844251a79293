#pragma once
// A default folder's items, read from the store at each call, so items added meanwhile count.

#include "platform/services/pim/PimStore.h"
#include "platform/services/pim/Poom.h"
#include "platform/services/pim/Restriction.h"

#include <optional>

namespace ce {

class PoomItemCollection final : public IPOutlookItemCollection {
  public:
    PoomItemCollection(PimStore& store, int folder) : m_store(store), m_folder(folder) {}

    HRESULT get_Count(int* count) override;
    HRESULT Item(int index, std::shared_ptr<IDispatch>* out) override;
    HRESULT Find(LPCWSTR restriction, std::shared_ptr<IDispatch>* out) override;
    HRESULT FindNext(std::shared_ptr<IDispatch>* out) override;
    HRESULT Add(std::shared_ptr<IDispatch>* out) override;

  private:
    HRESULT FindAfter(CEOID last, std::shared_ptr<IDispatch>* out);

    PimStore& m_store;
    int m_folder;
    std::optional<Restriction> m_restriction; // of the last Find that parsed
    CEOID m_lastFound = 0;
};

} // namespace ce
