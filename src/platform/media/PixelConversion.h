#pragma once
// Decoded frames into our pixel buffers: converted and scaled by libswscale (area averaging, so
// that a large picture shrinks without aliasing), turned upright by quarter turns.
#include <cstdint>
#include <optional>

#include "platform/ui/PictureDecoder.h"
#include "platform/ui/PixelBuffer.h"

namespace pellora::platform {

// Planes of a picture in an FFmpeg pixel format (an AVPixelFormat value), scaled to `size`.
// Alpha, when the format has it, comes out premultiplied.
std::optional<PixelBuffer> convertedPixels(const std::uint8_t* const planes[], const int strides[], int width,
                                           int height, int pixelFormat, PixelSize size);

// The picture turned clockwise by quarterTurns × 90 degrees.
PixelBuffer rotatedClockwise(const PixelBuffer& pixels, int quarterTurns);

}  // namespace pellora::platform
