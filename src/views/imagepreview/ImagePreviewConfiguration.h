#pragma once
// How an image preview is set up: its layout policy, grid, concurrency and popover size.
#include <cstdint>

namespace pellora::views {

// How the overview layout is chosen: the configured grid, or a grid after the number of items.
enum class ImagePreviewLayoutPolicy { manual, automaticSelectionCount };

struct ImagePreviewConfiguration {
  ImagePreviewLayoutPolicy layoutPolicy = ImagePreviewLayoutPolicy::manual;
  std::int64_t maxColumns = 3;
  std::int64_t maxRows = 2;
  std::int64_t maxConcurrentThumbnails = 8;
  bool clickToPreview = true;
  double maxPopoverWidth = 600;   // points
  double maxPopoverHeight = 400;  // points

  friend bool operator==(const ImagePreviewConfiguration&, const ImagePreviewConfiguration&) = default;
};

}  // namespace pellora::views
