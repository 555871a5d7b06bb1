/*
 * Loads a whole picture at its full size: HEIF through libheif, anything else through the
 * installed decoder. A non-regular file, a missing decoder, or a failed or empty decode gives
 * null. A scale of 1 makes each pixel one point.
 */
#include "platform/media/PictureFile.h"

#include "platform/media/HeifMetadata.h"
#include "platform/media/HeifPicture.h"
#include "platform/media/RegularFile.h"

namespace pellora::platform {

ImagePtr pictureOfFile(const std::string& path, const DecodingLimits& limits) {
  if (!isRegularFile(path)) return nullptr;
  std::optional<PixelBuffer> pixels;
  if (isHeifFile(path)) {
    pixels = decodeHeifPicture(path, std::nullopt, limits);
  } else if (const auto decoder = PictureDecoder::installed()) {
    pixels = decoder->decode(path, std::nullopt, limits);
  }
  if (!pixels || pixels->isEmpty()) return nullptr;
  return Image::withPixels(std::move(*pixels), 1);
}

}  // namespace pellora::platform
