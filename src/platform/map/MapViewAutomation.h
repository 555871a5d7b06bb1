#pragma once
// The automation channel's view of a map view: its state and the points of its places.
#include "platform/ui/MapAutomation.h"

namespace pellora::platform {

class MapViewAutomation final : public MapAutomation {
 public:
  bool isMap(const View& view) const override;
  std::string describe(const View& map) const override;
  std::optional<Point> pointOver(const View& map, double latitude, double longitude) const override;
};

}  // namespace pellora::platform
