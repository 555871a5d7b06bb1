#pragma once
// A file's icon as the desktop shows it: the icon theme's picture for the file's media type (or a
// folder), else a plain page drawn by code. 32 × 32 points, sharp at every pixel ratio. The theme
// is read on the main thread: a representation made elsewhere waits for the main queue.
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace pellora::platform {

ImagePtr iconForFile(const std::string& path);

// The theme's icon names for a file, most specific first ("image-jpeg", "image-x-generic").
std::vector<std::string> iconNamesForFile(const std::string& path);

}  // namespace pellora::platform
