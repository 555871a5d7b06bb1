#pragma once
// What the readers and the output formats need of the map: to keep the markers of media files in
// step with their stored GPS values, and to show plain pins. The map of the main window implements
// it and installs itself in the MapViewDelegateRegistry once it exists. Not the map view's own
// delegate (platform::MapViewDelegate), which the map view asks for marker views.
#include <memory>
#include <string>
#include <vector>

#include "platform/geo/LocationCoordinate2D.h"

namespace pellora {

class Node;

// A plain marker with the map's standard look, neither a file's nor a dropped pin's.
struct PlainMapPin {
  platform::LocationCoordinate2D coordinate;
  std::string title;
  std::string subtitle;
};

class MapMarkerSink {
 public:
  virtual ~MapMarkerSink() = default;
  // Replaces the node's marker (same absolute path), if any, by one made from its stored GPS
  // values. Any thread; returns without waiting for the map view.
  virtual void addMarker(const std::shared_ptr<Node>& node) = 0;
  // Takes the node's marker, if any, off the map. Any thread.
  virtual void removeMarker(const std::shared_ptr<Node>& node) = 0;
  // Takes every media file's marker off the map; pinned locations stay. Main thread.
  virtual void removeAllMediaFileMarkers() = 0;
  // Replaces the plain pins placed before by these. Any thread; returns without waiting.
  virtual void placePlainPins(std::vector<PlainMapPin> pins) = 0;
};

}  // namespace pellora
