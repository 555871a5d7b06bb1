/*
 * Makes a thumbnail by turning the requested point size into pixel bounds and trying decoders in
 * turn: HEIF files go to the HEIF decoder, other files to the installed picture decoder and then,
 * failing that, to a video frame. One set of decoding limits, carrying the caller's stop request,
 * is shared by every attempt, so a stop or timeout ends the whole chain and is reported apart from
 * a plain failure.
 */
#include "platform/media/ThumbnailService.h"

#include <cmath>

#include "platform/media/HeifMetadata.h"
#include "platform/media/HeifPicture.h"
#include "platform/media/ImageHeader.h"
#include "platform/media/RegularFile.h"
#include "platform/media/VideoFrame.h"

namespace pellora::platform {

std::shared_ptr<ThumbnailService> ThumbnailService::shared() {
  // Built on the first call and handed to every caller after it.
  static const auto service = std::make_shared<MediaThumbnailService>();
  return service;
}

ThumbnailRepresentation MediaThumbnailService::generateRepresentation(const ThumbnailServiceRequest& request) {
  // A scale of zero or below counts as 1; a 128×96 request at scale 2 gives 256×192 bounds, while
  // 0.4×0.4 at scale 1 floors to 0×0 and is refused below.
  const double scale = request.scale > 0 ? request.scale : 1;
  const PixelSize bounds{static_cast<int>(std::floor(request.size.width * scale)),
                         static_cast<int>(std::floor(request.size.height * scale))};
  if (bounds.width < 1 || bounds.height < 1) return {nullptr, "The requested size is empty."};
  if (!isRegularFile(request.path)) return {nullptr, "The file is not a regular file."};

  DecodingLimits limits;
  limits.shouldStop = request.shouldStop;
  // libjpeg keeps whole-size buffers for a progressive file even when it decodes at a reduced
  // size, so such a file may claim no more pixels than any picture decoded in full.
  if (const auto header = readImageHeader(request.path); header && header->progressive) {
    limits.maximumScaledSourcePixels = limits.maximumPixels;
  }
  std::optional<PixelBuffer> pixels;
  if (isHeifFile(request.path)) {
    pixels = decodeHeifPicture(request.path, bounds, limits);
  } else {
    if (const auto decoder = PictureDecoder::installed()) pixels = decoder->decode(request.path, bounds, limits);
    // A file the picture decoder cannot read may still be a video, unless the run was already
    // stopped or timed out.
    if (!pixels && !limits.expired()) pixels = decodeVideoFrame(request.path, bounds, limits);
  }
  // Checked before the no-picture case so a cancelled run says why it has no picture.
  if (limits.expired()) return {nullptr, "The thumbnail was not finished in time or was cancelled."};
  if (!pixels || pixels->isEmpty()) return {nullptr, "No picture could be made of the file."};
  return {Image::withPixels(std::move(*pixels), scale), {}};
}

}  // namespace pellora::platform
