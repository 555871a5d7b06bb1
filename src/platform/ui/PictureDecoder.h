#pragma once
// Bounded decoding of picture files from outside: a file's claimed size, the memory a decode
// takes and the time it runs are limited, so that a hostile or absurd file fails instead of
// exhausting the machine. The backend installs the decoder of still pictures (Qt's image readers);
// the media layer adds HEIF and video frames on top of it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/PixelBuffer.h"

namespace pellora::platform {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The largest size of `source` that fits in `bounds` with its aspect kept, never enlarged, at
// least one pixel a side.
PixelSize fittedPixelSize(PixelSize source, PixelSize bounds);

struct DecodingLimits {
  using Clock = std::chrono::steady_clock;
  // Pixels a decoder may produce at once (4 bytes each); a larger picture is refused.
  static constexpr std::int64_t defaultMaximumPixels = 64'000'000;
  // Pixels a picture decoded at a reduced scale (JPEG) may have in the file.
  static constexpr std::int64_t defaultMaximumScaledSourcePixels = 250'000'000;
  static constexpr std::chrono::seconds defaultTimeLimit{10};

  std::int64_t maximumPixels = defaultMaximumPixels;
  std::int64_t maximumScaledSourcePixels = defaultMaximumScaledSourcePixels;
  Clock::time_point deadline = Clock::now() + defaultTimeLimit;
  // Asked now and then while decoding: true ends the work early (the result is then dropped).
  std::function<bool()> shouldStop;

  // True once the deadline has passed or the owner asked to stop.
  bool expired() const { return Clock::now() > deadline || (shouldStop && shouldStop()); }
};

class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  // The picture of a still-image file, upright (its orientation applied), scaled down to fit
  // `fitWithin` when given, or nothing when it cannot be read within the limits.
  virtual std::optional<PixelBuffer> decode(const std::string& path, std::optional<PixelSize> fitWithin,
                                            const DecodingLimits& limits) = 0;

  static std::shared_ptr<PictureDecoder> installed();
  static void install(std::shared_ptr<PictureDecoder> decoder);
};

}  // namespace pellora::platform
