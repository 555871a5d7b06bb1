#pragma once
#include "views/imagepreview/ThumbnailRequest.h"

namespace pellora::views {

class ThumbnailGenerator;

// Receives a generator's results, always on the main thread.
class ThumbnailGeneratorDelegate {
 public:
  virtual ~ThumbnailGeneratorDelegate() = default;
  virtual void thumbnailGenerator(ThumbnailGenerator& generator, const ThumbnailResult& result) = 0;
};

}  // namespace pellora::views
