#pragma once
// The map's record of one media file: the file and its annotation, which is absent when the
// file's stored GPS values give no valid coordinate.
#include <memory>
#include <optional>
#include <string>

#include "views/map/MediaFileMapAnnotation.h"

namespace pellora {

class Marker {
 public:
  // Reads the file's GPS values from the store (the extract script's source): signed decimal
  // degrees for the QuickTime family, values with hemisphere references ("N" and "E" where
  // absent) for every other file.
  explicit Marker(std::shared_ptr<Node> node);

  // The file's position as its marker shows it; none without valid stored values. Also what the
  // map is fitted to.
  static std::optional<platform::LocationCoordinate2D> storedCoordinate(const std::string& path);

  std::shared_ptr<Node> node;
  std::shared_ptr<MediaFileMapAnnotation> pointAnnotation;
};

}  // namespace pellora
