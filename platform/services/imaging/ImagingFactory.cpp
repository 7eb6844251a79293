/*
 * Turns encoded bytes from a stream, a file or a caller's buffer into image objects, and creates
 * the factory itself. Each route checks its output pointer, clears it, checks the other arguments
 * and ends in MakeImage, which decodes the bytes and wraps the result in a StillImage. Clearing
 * first means that the output is null after any later error return.
 */
#include "platform/services/imaging/ImagingFactory.h"

#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/services/imaging/ImageDecoders.h"
#include "platform/services/imaging/StillImage.h"

#include <vector>

namespace ce {

namespace {

// What creation answers for bytes that are no picture the library reads.
constexpr HRESULT kNotAPicture = E_FAIL;
constexpr ULONG kReadChunk = 64 * 1024;

HRESULT MakeImage(std::span<const BYTE> bytes, std::shared_ptr<IImage>* image) {
    auto decoded = DecodeImage(bytes);
    if (!decoded)
        return kNotAPicture;
    *image = std::make_shared<StillImage>(std::move(*decoded));
    return S_OK;
}

} // namespace

HRESULT ImagingFactory::CreateImageFromStream(const std::shared_ptr<IStream>& stream,
                                              std::shared_ptr<IImage>* image) {
    if (!image)
        return E_POINTER;
    image->reset();
    if (!stream)
        return E_INVALIDARG;
    std::vector<BYTE> bytes;
    std::vector<BYTE> chunk(kReadChunk);
    for (;;) {
        ULONG read = 0;
        HRESULT hr = stream->Read(chunk.data(), kReadChunk, &read);
        if (FAILED(hr))
            return hr;
        // Tested before the append, so the collected bytes stay within the limit: with 32 MiB
        // already held, one more byte gives E_OUTOFMEMORY.
        if (bytes.size() + read > kMaxEncodedSize)
            return E_OUTOFMEMORY;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
        // A read shorter than the chunk ends the loop. A stream of exactly 65536 bytes fills the
        // first chunk and needs a second read, of zero bytes, to stop.
        if (read < kReadChunk)
            break;
    }
    return MakeImage(bytes, image);
}

HRESULT ImagingFactory::CreateImageFromFile(LPCWSTR path, std::shared_ptr<IImage>* image) {
    if (!image)
        return E_POINTER;
    image->reset();
    if (!path || !*path)
        return E_INVALIDARG;
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, HANDLE{});
    if (file == INVALID_HANDLE_VALUE)
        return E_FAIL;
    DWORD size = GetFileSize(file, nullptr);
    std::vector<BYTE> bytes;
    bool read = false;
    // The size is judged before the buffer grows, so a failed size query or an oversized file
    // skips the read. Both end in E_FAIL, as a short read does.
    if (size != INVALID_FILE_SIZE && size <= kMaxEncodedSize) {
        bytes.resize(size);
        DWORD got = 0;
        read = ReadFile(file, bytes.data(), size, &got, nullptr) && got == size;
    }
    // Closed before the outcome is examined, so a failed read releases the handle too.
    CloseHandle(file);
    if (!read)
        return E_FAIL;
    return MakeImage(bytes, image);
}

HRESULT ImagingFactory::CreateImageFromBuffer(const void* buffer, UINT size, BufferDisposalFlag,
                                              std::shared_ptr<IImage>* image) {
    if (!image)
        return E_POINTER;
    image->reset();
    if (!buffer || size == 0)
        return E_INVALIDARG;
    return MakeImage(std::span(static_cast<const BYTE*>(buffer), size), image);
}

HRESULT CoCreateInstance(REFCLSID clsid, const IUnknown* outer, DWORD context, REFIID iid,
                         std::shared_ptr<IImagingFactory>* out) {
    if (!out)
        return E_POINTER;
    out->reset();
    // Order decides the error: `outer` and `context` are judged first, then the class, then the
    // interface, so a wrong class with a wrong interface answers REGDB_E_CLASSNOTREG.
    HRESULT hr = CoCheckCreation(outer, context);
    if (FAILED(hr))
        return hr;
    if (clsid != CLSID_ImagingFactory)
        return REGDB_E_CLASSNOTREG;
    if (iid != IID_IImagingFactory)
        return E_NOINTERFACE;
    *out = std::make_shared<ImagingFactory>();
    return S_OK;
}

} // namespace ce
