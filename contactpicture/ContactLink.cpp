/*
 * Keeps a session with the contact store and hands out one contact at a time. Open must come
 * first: without an application object FindContact selects nothing, and without a contact
 * OpenPicture gives null and SaveContact false. Close releases what came from the session before
 * logging off and leaving COM.
 */
#include "contactpicture/ContactLink.h"

namespace facefetch {

void ContactLink::Open() {
    // Only a successful initialisation sets the flag, so Close balances it exactly once, even if
    // Open is called again.
    if (!m_comEntered)
        m_comEntered = ce::SUCCEEDED(ce::CoInitializeEx(nullptr, ce::COINIT_MULTITHREADED));
    if (m_app) {
        m_app->Logoff();
        m_app.reset();
    }
    if (ce::FAILED(ce::CoCreateInstance(ce::CLSID_Application, nullptr, ce::CLSCTX_INPROC_SERVER,
                                        ce::IID_IPOutlookApp2, &m_app)))
        return;
    m_app->Logon(ce::HWND{});
}

void ContactLink::Close() {
    m_stream.reset();
    m_item.reset();
    if (m_app) {
        m_app->Logoff();
        m_app.reset();
    }
    if (m_comEntered) {
        ce::CoUninitialize();
        m_comEntered = false;
    }
}

void ContactLink::FindContact(const char16_t* restriction) {
    m_item.reset();
    if (!m_app || !restriction || !*restriction)
        return;
    std::shared_ptr<ce::IFolder> folder;
    if (ce::FAILED(m_app->GetDefaultFolder(ce::olFolderContacts, &folder)) || !folder)
        return;
    std::shared_ptr<ce::IPOutlookItemCollection> items;
    if (ce::FAILED(folder->get_Items(&items)) || !items)
        return;
    std::shared_ptr<ce::IDispatch> found;
    if (ce::FAILED(items->Find(restriction, &found)) || !found)
        return;
    std::shared_ptr<ce::IContact> contact;
    ce::LONG oid = 0;
    // The search result serves only to learn the id; the item kept is fetched anew by it, as the
    // IItem that OpenProperty and Save are called on.
    if (ce::SUCCEEDED(ce::QueryInterface(found, &contact)) && ce::SUCCEEDED(contact->get_Oid(&oid)))
        m_app->GetItemFromOidEx(static_cast<ce::CEOID>(oid), 0, &m_item);
    // The found contact, the collection and the folder go in reverse order of getting them.
    contact.reset();
    found.reset();
    items.reset();
    folder.reset();
}

std::shared_ptr<ce::IStream> ContactLink::OpenPicture() {
    m_stream.reset();
    if (m_item)
        m_item->OpenProperty(ce::PIMPR_PICTURE, ce::GENERIC_READ | ce::GENERIC_WRITE, &m_stream);
    // The caller shares ownership with m_stream, so the stream closes only when both have let go.
    return m_stream;
}

bool ContactLink::SaveContact() {
    return m_item && ce::SUCCEEDED(m_item->Save());
}

} // namespace facefetch
