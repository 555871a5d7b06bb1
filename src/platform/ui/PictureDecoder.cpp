/*
 * Computes fitted picture sizes and keeps the installed decoder behind a mutex, so install and
 * installed can be called from any thread.
 */
#include "platform/ui/PictureDecoder.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace pellora::platform {
namespace {
std::mutex decoderMutex;
std::shared_ptr<PictureDecoder> decoderInstance;
}  // namespace

PixelSize fittedPixelSize(PixelSize source, PixelSize bounds) {
  if (source.width <= 0 || source.height <= 0) return {};
  // Capping the scale at 1.0 keeps smaller pictures at their own size. Example: 4000×3000 into
  // 1000×1000 gives scale 0.25 and so 1000×750.
  const double scale = std::min({static_cast<double>(bounds.width) / source.width,
                                 static_cast<double>(bounds.height) / source.height, 1.0});
  // Rounding can reach zero for a very thin picture, so max keeps each side at least one pixel; a
  // source with no positive width or height gives 0×0 above.
  return {std::max(1, static_cast<int>(std::lround(source.width * scale))),
          std::max(1, static_cast<int>(std::lround(source.height * scale)))};
}

std::shared_ptr<PictureDecoder> PictureDecoder::installed() {
  std::lock_guard lock(decoderMutex);
  return decoderInstance;
}

void PictureDecoder::install(std::shared_ptr<PictureDecoder> decoder) {
  std::lock_guard lock(decoderMutex);
  decoderInstance = std::move(decoder);
}

}  // namespace pellora::platform
