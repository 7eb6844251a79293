#pragma once
// A decoded picture as an image object.

#include "platform/services/imaging/DecodedImage.h"
#include "platform/services/imaging/Imaging.h"

namespace ce {

class StillImage final : public IImage {
  public:
    // Pictures carry no resolution of their own here; they are taken at the screen's 96 dots an inch.
    static constexpr double kDotsPerInch = 96.0;

    explicit StillImage(DecodedImage picture);

    HRESULT GetImageInfo(ImageInfo* info) override;
    HRESULT GetPhysicalDimension(SIZE* size) override;
    HRESULT Draw(HDC dc, const RECT* destination, const RECT* source) override;

  private:
    DecodedImage m_picture;
    bool m_hasAlpha = false;
};

} // namespace ce
