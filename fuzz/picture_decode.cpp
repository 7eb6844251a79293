// Pictures reach the imaging library from contact stores, files and downloads. Whatever a stream
// holds, making an image from it must end without fault; an image it makes must describe exactly the
// picture the decoders read from the same bytes, within the decoders' limits.

#include "platform/services/imaging/ImageDecoders.h"
#include "platform/services/imaging/ImagingFactory.h"
#include "platform/services/com/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace ce;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    const auto decoded = DecodeImage(bytes);
    if (decoded) {
        Require(DecodedImage::SizeAllowed(decoded->width, decoded->height));
        Require(decoded->pixels.size() ==
                static_cast<std::size_t>(decoded->width) * decoded->height * DecodedImage::kBytesPerPixel);
    }

    ImagingFactory factory;
    std::shared_ptr<IImage> image;
    const HRESULT made =
        factory.CreateImageFromStream(std::make_shared<MemoryStream>(bytes, StreamAccess::Read), &image);
    Require(SUCCEEDED(made) == decoded.has_value() && (image != nullptr) == decoded.has_value());
    if (!image)
        return 0;
    ImageInfo info;
    Require(image->GetImageInfo(&info) == S_OK);
    Require(info.Width == static_cast<UINT>(decoded->width) &&
            info.Height == static_cast<UINT>(decoded->height));
    SIZE physical{};
    Require(image->GetPhysicalDimension(&physical) == S_OK && physical.cx > 0 && physical.cy > 0);
    return 0;
}
