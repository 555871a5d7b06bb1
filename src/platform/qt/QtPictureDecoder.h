#pragma once
// Still pictures through Qt's image readers (JPEG, PNG, GIF's first frame, BMP, TIFF, WebP...):
// orientation applied, decoded at a reduced size where the format allows it (JPEG), within the
// limits of pixels and time.
#include "platform/ui/PictureDecoder.h"

namespace pellora::platform {

class QtPictureDecoder : public PictureDecoder {
 public:
  std::optional<PixelBuffer> decode(const std::string& path, std::optional<PixelSize> fitWithin,
                                    const DecodingLimits& limits) override;
};

}  // namespace pellora::platform
