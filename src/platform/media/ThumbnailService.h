#pragma once
// The desktop's thumbnailing service, made here: a picture of a file's content at a requested
// size, as a file browser shows it. Still pictures come through the installed picture decoder
// (orientation applied), HEIF through libheif, videos as one frame through FFmpeg. A picture is
// never enlarged and has at most size × scale pixels, and size points.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace pellora::platform {

struct ThumbnailServiceRequest {
  std::string path;
  Size size;           // in points
  double scale = 1;    // pixels a point
  // Asked while the work runs: true ends it early, without a picture.
  std::function<bool()> shouldStop;
};

struct ThumbnailRepresentation {
  ImagePtr image;       // null when no picture could be made
  std::string error;    // why not, when there is no picture
};

class ThumbnailService {
 public:
  virtual ~ThumbnailService() = default;
  // Runs on the caller's thread; callers keep it off the main thread.
  virtual ThumbnailRepresentation generateRepresentation(const ThumbnailServiceRequest& request) = 0;

  // The service of the media layer.
  static std::shared_ptr<ThumbnailService> shared();
};

class MediaThumbnailService : public ThumbnailService {
 public:
  ThumbnailRepresentation generateRepresentation(const ThumbnailServiceRequest& request) override;
};

}  // namespace pellora::platform
