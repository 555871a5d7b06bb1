#pragma once
// A media file's marker on the map, titled with the file's name.
#include <memory>

#include "catalogue/Node.h"
#include "platform/map/Annotation.h"

namespace pellora {

class MediaFileMapAnnotation : public platform::PointAnnotation {
 public:
  MediaFileMapAnnotation(std::shared_ptr<Node> node, platform::LocationCoordinate2D coordinate)
      : platform::PointAnnotation(coordinate, node->name), node(std::move(node)) {}

  const std::shared_ptr<Node> node;
};

}  // namespace pellora
