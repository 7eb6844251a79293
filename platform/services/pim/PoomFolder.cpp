/*
 * Hands out a folder's items as a new collection at each call, so each one has its own Find
 * position.
 */
#include "platform/services/pim/PoomFolder.h"

#include "platform/services/pim/PoomItemCollection.h"

namespace ce {

HRESULT PoomFolder::get_Items(std::shared_ptr<IPOutlookItemCollection>* out) {
    if (!out)
        return E_POINTER;
    *out = std::make_shared<PoomItemCollection>(m_store, m_folder);
    return S_OK;
}

// Any folder other than contacts reports appointments.
HRESULT PoomFolder::get_DefaultItemType(int* itemKind) {
    if (!itemKind)
        return E_POINTER;
    *itemKind = m_folder == olFolderContacts ? olContactItem : olAppointmentItem;
    return S_OK;
}

} // namespace ce
