#pragma once
// The desktop-search attributes of one file (DesktopSearchAttributes.h). This platform keeps no
// search index, so they are computed when the item is made, from the file itself: file times
// (statx), extended attributes ("user.xdg.origin.url", "user.xdg.comment"), the content type
// (libmagic), image metadata (exiv2, libheif), container metadata (FFmpeg), a WAV file's own
// chunks and, for an MP3 too short for FFmpeg, its first frame. An attribute that no source gives
// is absent.
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/PropertyValue.h"

namespace pellora::platform {

class DesktopSearchItem {
 public:
  // The item of a regular file; none for anything else or a path that cannot be examined.
  static std::optional<DesktopSearchItem> create(const std::string& path);

  // An item with the given attributes, as tests make them.
  explicit DesktopSearchItem(PropertyDictionary attributes) : attributes_(std::move(attributes)) {}

  // The attribute's value, or none when the item does not have it.
  std::optional<PropertyValue> copyAttribute(std::string_view name) const;

  const PropertyDictionary& attributes() const { return attributes_; }

 private:
  PropertyDictionary attributes_;
};

}  // namespace pellora::platform
