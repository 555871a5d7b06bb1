#pragma once
// A picture file loaded whole, as an image of its pixel size in points: still pictures through the
// installed decoder, HEIF through libheif, within the decoding limits. Null when it cannot be read.
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/PictureDecoder.h"

namespace pellora::platform {

ImagePtr pictureOfFile(const std::string& path, const DecodingLimits& limits = DecodingLimits());

}  // namespace pellora::platform
