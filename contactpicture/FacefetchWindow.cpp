#include "contactpicture/FacefetchWindow.h"

#include "contactpicture/PictureFile.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/registry/ShellRegistry.h"
#include "platform/services/imaging/Imaging.h"

#include <vector>

namespace facefetch {

namespace {

// Long enough for any module path the device can hold, so one too long for a picture path is seen
// as such rather than cut short.
constexpr ce::DWORD kModulePathCapacity = 1024;

bool ReadContactParam(std::array<char16_t, travona::kContactParamCapacity>& text) {
    text.fill(u'\0');
    return ce::SUCCEEDED(ce::RegistryGetString(ce::HKEY_CURRENT_USER, travona::kContactParamKey,
                                               travona::kContactParamValue, text.data(),
                                               travona::kContactParamCapacity));
}

// The whole file into the stream. The copy counts only when the file was read whole and the stream
// took every byte; only such a copy is committed, so a copy that stops short leaves the picture as
// it was.
bool CopyFileIntoStream(const char16_t* path, ce::IStream& stream) {
    ce::HANDLE file = ce::CreateFile(path, ce::GENERIC_READ, 0, nullptr, ce::OPEN_EXISTING, 0, ce::HANDLE{});
    if (file == ce::INVALID_HANDLE_VALUE)
        return false;
    bool complete = false;
    const ce::DWORD size = ce::GetFileSize(file, nullptr);
    if (size != ce::INVALID_FILE_SIZE && ce::SUCCEEDED(stream.SetSize(ce::ULARGE_INTEGER{size}))) {
        std::vector<ce::BYTE> bytes(size);
        ce::DWORD read = 0;
        const bool fileRead = ce::ReadFile(file, bytes.data(), size, &read, nullptr) && read == size;
        ce::ULONG written = 0;
        const ce::HRESULT hr = fileRead ? stream.Write(bytes.data(), size, &written) : ce::E_FAIL;
        complete = fileRead && ce::SUCCEEDED(hr) && written == size;
    }
    ce::CloseHandle(file);
    return complete && ce::SUCCEEDED(stream.Commit(ce::STGC_DEFAULT));
}

} // namespace

ce::LRESULT FacefetchWindow::WindowProc(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam,
                                        ce::LPARAM lParam) {
    switch (message) {
    case ce::WM_CREATE:
        OnCreate(hwnd);
        return 0;
    case travona::kContactPictureMessage:
        if (wParam == travona::kContactRequestFetch)
            return Fetch();
        if (wParam == travona::kContactRequestStore)
            return Store();
        return 0; // not a request: no reply
    case ce::WM_PAINT: {
        ce::PAINTSTRUCT paint;
        ce::BeginPaint(hwnd, &paint);
        ce::EndPaint(hwnd, &paint);
        return 0;
    }
    case ce::WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        return ce::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void FacefetchWindow::OnCreate(ce::HWND hwnd) {
    // Without a requester no reply could ever be delivered, so the program closes at once.
    if (!m_requester)
        ce::PostMessage(hwnd, ce::WM_CLOSE, 0, 0);
    m_restriction.fill(u'\0');
    m_picturePath = PicturePath();
    if (!m_picturePath.empty()) {
        std::u16string folder = m_picturePath.substr(0, m_picturePath.rfind(u'\\'));
        ce::CreateDirectory(folder.c_str(), nullptr); // an existing folder is no error
    }
    m_contacts.Open();
}

void FacefetchWindow::OnDestroy() {
    m_contacts.Close();
    ce::PostQuitMessage(0);
}

std::u16string FacefetchWindow::PicturePath() {
    std::vector<char16_t> module(kModulePathCapacity);
    const ce::DWORD length = ce::GetModuleFileName(ce::HMODULE{}, module.data(), kModulePathCapacity);
    if (length == 0 || length >= kModulePathCapacity)
        return {};
    std::u16string path(module.data(), length);
    const std::size_t slash = path.rfind(u'\\');
    if (slash == std::u16string::npos)
        return {};
    path.resize(slash + 1);
    path += travona::kContactImageFolder;
    path += travona::kContactImageFile;
    // The path and its terminator must fit the platform's path length; a shortened one would name
    // another file, so a longer one leaves the program without a picture file.
    if (path.size() >= static_cast<std::size_t>(ce::MAX_PATH))
        return {};
    return path;
}

ce::LRESULT FacefetchWindow::Fetch() {
    ReadContactParam(m_restriction);
    m_contacts.FindContact(m_restriction.data());
    if (!m_contacts.has_contact()) {
        Reply(travona::kContactReplyNoContact);
        return kNotServed;
    }
    // ContactParam promises the path with reply 2, so a path that could not be stored is a failed
    // export as much as a picture that could not be written.
    const bool exported =
        ExportPicture() &&
        ce::SUCCEEDED(ce::RegistrySetString(ce::HKEY_CURRENT_USER, travona::kContactParamKey,
                                            travona::kContactParamValue, m_picturePath.c_str()));
    Reply(exported ? travona::kContactReplyFetched : travona::kContactReplyNoPicture);
    return kServed;
}

bool FacefetchWindow::ExportPicture() {
    std::shared_ptr<ce::IStream> stream = m_contacts.OpenPicture();
    if (!stream)
        return false;
    bool written = false;
    std::shared_ptr<ce::IImagingFactory> factory;
    ce::CoCreateInstance(ce::CLSID_ImagingFactory, nullptr, ce::CLSCTX_INPROC_SERVER, ce::IID_IImagingFactory,
                         &factory);
    if (factory) {
        std::shared_ptr<ce::IImage> image;
        factory->CreateImageFromStream(stream, &image);
        if (image && !m_picturePath.empty())
            written = WritePictureFile(m_picturePath, *image);
        image.reset();
    }
    factory.reset();
    stream.reset();
    m_contacts.ReleasePicture();
    return written;
}

ce::LRESULT FacefetchWindow::Store() {
    ReadContactParam(m_sourcePath);
    if (m_sourcePath[0] == u'\0' || !m_contacts.has_contact()) {
        Reply(travona::kContactReplyStoreFailed);
        return kNotServed;
    }
    std::shared_ptr<ce::IStream> stream = m_contacts.OpenPicture();
    if (!stream) {
        Reply(travona::kContactReplyStoreFailed);
        return kNotServed;
    }
    const bool copied = CopyFileIntoStream(m_sourcePath.data(), *stream);
    // Saved whatever the copy's outcome; an uncommitted copy leaves nothing new to save. A picture
    // that did not reach the store is no success, so the file is kept then.
    const bool saved = m_contacts.SaveContact();
    stream.reset();
    m_contacts.ReleasePicture();
    if (!copied || !saved) {
        Reply(travona::kContactReplyStoreFailed);
        return kNotServed;
    }
    Reply(travona::kContactReplyStored);
    ce::DeleteFile(m_sourcePath.data());
    return kServed;
}

void FacefetchWindow::Reply(ce::WPARAM code) {
    ce::PostMessage(m_requester, travona::kContactPictureMessage, code, travona::kContactReplyParam);
}

} // namespace facefetch
