#pragma once
// Facefetch's hidden window: its procedure serves the Today item's fetch and store requests, one at a
// time, on the program's one thread.

#include "contactpicture/ContactLink.h"
#include "shared/ContactContract.h"

#include <array>
#include <string>

namespace facefetch {

class FacefetchWindow {
  public:
    explicit FacefetchWindow(ce::HWND requester) : m_requester(requester) {}

    ce::LRESULT WindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);

    // What the procedure returns after each reply, so a requester that sends instead of posting
    // learns whether the contact was found or the picture stored.
    static constexpr ce::LRESULT kServed = 1;
    static constexpr ce::LRESULT kNotServed = 0;

  private:
    void OnCreate(ce::HWND hwnd);
    void OnDestroy();
    ce::LRESULT Fetch();
    ce::LRESULT Store();
    bool ExportPicture();
    void Reply(ce::WPARAM code);

    // Builds "<program folder>Contact Image\temp.bmp"; empty when that would not fit a path.
    static std::u16string PicturePath();

    ce::HWND m_requester;
    std::array<char16_t, travona::kContactParamCapacity> m_restriction{};
    std::array<char16_t, travona::kContactParamCapacity> m_sourcePath{};
    std::u16string m_picturePath;
    ContactLink m_contacts;
};

} // namespace facefetch
