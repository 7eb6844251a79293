#pragma once
// Facefetch's side of the contact store: the application object held from window creation to
// destruction, the contact that the last fetch found, and the picture stream of the request in hand.

#include "platform/services/pim/Poom.h"

#include <memory>

namespace facefetch {

class ContactLink {
  public:
    // Closing is the window's destruction's work, on the program's thread; whatever is still held
    // when the object goes (the process was ended) is only dropped.
    ContactLink() = default;
    ~ContactLink() = default;
    ContactLink(const ContactLink&) = delete;
    ContactLink& operator=(const ContactLink&) = delete;

    // Initialises the component system for the thread, makes the application object and logs on.
    // A log-on that fails is not acted on: the object stays in use and its folders stay out of reach.
    void Open();
    // Releases the stream and the item, logs off, releases the application and ends the thread's use
    // of the component system.
    void Close();

    // Releases the current contact, then makes the first contact the restriction selects current.
    void FindContact(const char16_t* restriction);
    bool has_contact() const { return m_item != nullptr; }

    // The current contact's picture, opened for reading and writing; null when it cannot be opened.
    // A stream still open from before is released first.
    std::shared_ptr<ce::IStream> OpenPicture();
    void ReleasePicture() { m_stream.reset(); }
    bool SaveContact();

  private:
    bool m_comEntered = false;
    std::shared_ptr<ce::IPOutlookApp2> m_app;
    std::shared_ptr<ce::IItem> m_item;
    std::shared_ptr<ce::IStream> m_stream;
};

} // namespace facefetch
