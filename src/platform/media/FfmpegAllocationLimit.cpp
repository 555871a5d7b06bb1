#include "platform/media/FfmpegAllocationLimit.h"

extern "C" {
#include <libavutil/mem.h>
}

#include <cstddef>
#include <mutex>

namespace pellora::platform {

// The largest block a real file needs is a decoded picture's plane: an 8K frame's, even as RGBA
// (135 MiB), fits.
constexpr std::size_t largestFfmpegBlock = std::size_t{256} << 20;

void limitFfmpegAllocations() {
  static std::once_flag once;
  std::call_once(once, [] { av_max_alloc(largestFfmpegBlock); });
}

}  // namespace pellora::platform
