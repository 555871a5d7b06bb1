#pragma once
// One file shown by an image preview, with its picture once made.
#include <string>

#include "platform/core/FileURL.h"
#include "platform/ui/Image.h"

namespace pellora::views {

struct ImagePreviewItem {
  std::string path;  // absolute
  platform::FileURL url;
  platform::ImagePtr thumbnail;
  bool isLoading = false;
  bool loadFailed = false;

  ImagePreviewItem() = default;
  explicit ImagePreviewItem(std::string absolutePath)
      : path(std::move(absolutePath)), url(platform::FileURL::fileURLWithPath(path)) {}
};

}  // namespace pellora::views
