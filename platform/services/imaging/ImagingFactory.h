/*
 * Declares the factory whose three creation calls each take encoded bytes from a different source
 * and give back one decoded image. The class adds no data members, so one call leaves nothing
 * behind for the next.
 */
#pragma once

#include "platform/services/imaging/Imaging.h"

namespace ce {

class ImagingFactory final : public IImagingFactory {
  public:
    // Pictures larger than this are not read into memory.
    static constexpr std::uint64_t kMaxEncodedSize = 32u * 1024u * 1024u;

    HRESULT CreateImageFromStream(const std::shared_ptr<IStream>& stream,
                                  std::shared_ptr<IImage>* image) override;
    HRESULT CreateImageFromFile(LPCWSTR path, std::shared_ptr<IImage>* image) override;
    HRESULT CreateImageFromBuffer(const void* buffer, UINT size, BufferDisposalFlag disposal,
                                  std::shared_ptr<IImage>* image) override;
};

} // namespace ce
