#pragma once
// One frame of a video through FFmpeg, as a still picture: taken a little way in (a tenth of the
// duration, at most ten seconds), turned by the stream's display rotation, scaled to fit. An
// audio file's attached cover picture counts as its frame.
#include <optional>
#include <string>

#include "platform/ui/PictureDecoder.h"

namespace pellora::platform {

std::optional<PixelBuffer> decodeVideoFrame(const std::string& path, PixelSize fitWithin, const DecodingLimits& limits);

}  // namespace pellora::platform
