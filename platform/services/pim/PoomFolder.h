/*
 * Pairs a store with a folder number and keeps no items itself.
 */
#pragma once
// One of the application's default folders.

#include "platform/services/pim/PimStore.h"
#include "platform/services/pim/Poom.h"

namespace ce {

class PoomFolder final : public IFolder {
  public:
    PoomFolder(PimStore& store, int folder) : m_store(store), m_folder(folder) {}

    HRESULT get_Items(std::shared_ptr<IPOutlookItemCollection>* out) override;
    HRESULT get_DefaultItemType(int* itemKind) override;

  private:
    // Held by reference, so the store must outlive this folder.
    PimStore& m_store;
    int m_folder;
};

} // namespace ce
