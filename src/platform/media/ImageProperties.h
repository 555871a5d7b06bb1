#pragma once
// The properties of an image file: pixel size, depth, alpha, resolution, colour model and ICC
// profile name at the top level, and the {Exif}, {TIFF}, {GPS} and {IPTC} dictionaries
// (ImagePropertyKeys.h). Metadata only: no pixel data is decoded.
#include <optional>
#include <string>
#include <vector>

#include "platform/media/PropertyValue.h"

namespace pellora::platform {

// The properties of the file's first image; none when the path is not a regular file or not an
// image this platform reads.
std::optional<PropertyDictionary> copyImageProperties(const std::string& path);

// The lower-case file-name extensions of the image types copyImageProperties reads.
const std::vector<std::string>& imageFileTypes();

}  // namespace pellora::platform
