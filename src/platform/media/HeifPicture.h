#pragma once
// The picture of a HEIF file (HEIC, AVIF) through libheif: the primary image with its rotation and
// mirroring applied, or its stored thumbnail when that is large enough for the size asked.
#include <optional>
#include <string>

#include "platform/ui/PictureDecoder.h"

namespace pellora::platform {

std::optional<PixelBuffer> decodeHeifPicture(const std::string& path, std::optional<PixelSize> fitWithin,
                                             const DecodingLimits& limits);

}  // namespace pellora::platform
