#pragma once
// The imaging library: a factory that makes image objects from streams, files and buffers (PNG, JPEG
// and uncompressed BMP), and images that tell their size and draw themselves into a device context.

#include "platform/kernel/Types.h"
#include "platform/services/com/Com.h"
#include "platform/services/com/Stream.h"

#include <memory>

namespace ce {

// The factory: class {327ABDA8-072B-11D3-9D7B-0000F81EF32E}, interface
// {327ABDA7-072B-11D3-9D7B-0000F81EF32E}.
inline constexpr CLSID CLSID_ImagingFactory{
    0x327ABDA8, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr IID IID_IImagingFactory{
    0x327ABDA7, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

using PixelFormat = DWORD; // a format identifier, as ImageInfo reports it
inline constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;

inline constexpr UINT ImageFlagsHasAlpha = 0x0002;

struct ImageInfo {
    ce::PixelFormat PixelFormat = 0;
    UINT Width = 0;
    UINT Height = 0;
    double Xdpi = 0;
    double Ydpi = 0;
    UINT Flags = 0;
};

// The decoded picture, 1:1 pixels.
class IImage : public virtual IUnknown {
  public:
    virtual HRESULT GetImageInfo(ImageInfo* info) = 0;
    // Size in hundredths of a millimetre, at the picture's resolution.
    virtual HRESULT GetPhysicalDimension(SIZE* size) = 0;
    // Draws the whole picture scaled into `destination` (nearest pixel), blending by its alpha over
    // what the DC holds. A source rectangle is not supported: `source` must be null.
    virtual HRESULT Draw(HDC dc, const RECT* destination, const RECT* source) = 0;
};

enum class BufferDisposalFlag { None };

class IImagingFactory : public virtual IUnknown {
  public:
    // Reads the stream from its current position to its end and decodes it; no image when the bytes
    // are not a picture of a known format.
    virtual HRESULT CreateImageFromStream(const std::shared_ptr<IStream>& stream,
                                          std::shared_ptr<IImage>* image) = 0;
    virtual HRESULT CreateImageFromFile(LPCWSTR path, std::shared_ptr<IImage>* image) = 0;
    virtual HRESULT CreateImageFromBuffer(const void* buffer, UINT size, BufferDisposalFlag disposal,
                                          std::shared_ptr<IImage>* image) = 0;
};

HRESULT CoCreateInstance(REFCLSID clsid, const IUnknown* outer, DWORD context, REFIID iid,
                         std::shared_ptr<IImagingFactory>* out);

} // namespace ce
