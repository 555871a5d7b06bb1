#pragma once
// What the automation channel (platform/qt) asks of a view that shows a map. The map stands beside
// the channel, not below it, so the channel reaches it through the one installed at start.
// Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace pellora::platform {

class View;

class MapAutomation {
 public:
  virtual ~MapAutomation() = default;

  virtual bool isMap(const View& view) const = 0;
  // The region shown ("latitude longitude latitude-span longitude-span"), then one field per
  // annotation added to the map ("latitude longitude title"), tab-separated and escaped.
  virtual std::string describe(const View& map) const = 0;
  // The point over the coordinate in the map's own coordinates; none outside its bounds.
  virtual std::optional<Point> pointOver(const View& map, double latitude, double longitude) const = 0;

  // A later installation replaces the earlier one; none is installed at first.
  static void install(std::shared_ptr<const MapAutomation> automation);
  static std::shared_ptr<const MapAutomation> installed();
};

}  // namespace pellora::platform
