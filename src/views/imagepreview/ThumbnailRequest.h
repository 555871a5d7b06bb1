#pragma once
// One picture asked of a thumbnail generator, and what comes back.
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "views/imagepreview/ImagePreviewItem.h"

namespace pellora::views {

struct ThumbnailRequest {
  ImagePreviewItem item;
  platform::Size size;
  double scale = 1;
  long index = 0;         // the item's place in the requester's list, handed back untouched
  std::string requestId;  // a UUID
};

struct ThumbnailResult {
  long index = 0;
  std::string path;
  platform::ImagePtr image;  // null when none could be made
  std::string requestId;
  bool success = false;
};

}  // namespace pellora::views
