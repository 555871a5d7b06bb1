#pragma once
// The map's record of one media file: the file and its annotation, which is absent when the
// file's stored GPS values give no valid coordinate.
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "views/map/MediaFileMapAnnotation.h"

namespace pellora {

class Marker {
 public:
  // The file at the coordinate read for it (storedCoordinates); no annotation without one.
  Marker(std::shared_ptr<Node> node, std::optional<platform::LocationCoordinate2D> coordinate);

  // The files' positions as their markers show them, answers[i] for paths[i], read from the store
  // (the extract script's source) in one go: signed decimal degrees for the QuickTime family,
  // values with hemisphere references ("N" and "E" where absent) for every other file. None without
  // valid stored values. Also what the map is fitted to.
  static std::vector<std::optional<platform::LocationCoordinate2D>> storedCoordinates(
      std::span<const std::string_view> paths);

  std::shared_ptr<Node> node;
  std::shared_ptr<MediaFileMapAnnotation> pointAnnotation;
};

}  // namespace pellora
