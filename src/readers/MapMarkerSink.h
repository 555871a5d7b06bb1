#pragma once
// What the readers need of the map: to keep the markers of media files in step with their stored
// GPS values. The map of the main window implements
// it and installs itself in the MapViewDelegateRegistry once it exists. Not the map view's own
// delegate (platform::MapViewDelegate), which the map view asks for marker views.
#include <memory>
#include <vector>

namespace pellora {

class Node;

class MapMarkerSink {
 public:
  virtual ~MapMarkerSink() = default;
  // Replaces the node's marker (same absolute path), if any, by one made from its stored GPS
  // values; nothing for a withdrawn node. Any thread; returns without waiting for the map view.
  virtual void addMarker(const std::shared_ptr<Node>& node) = 0;
  // Takes the node's marker, if any, off the map. Any thread.
  virtual void removeMarker(const std::shared_ptr<Node>& node) = 0;
  // Takes the markers of these files (by path) off the map, in one go. Any thread.
  virtual void removeMarkers(std::vector<std::shared_ptr<Node>> nodes) = 0;
  // Takes every media file's marker off the map; pinned locations stay. Main thread.
  virtual void removeAllMediaFileMarkers() = 0;
};

}  // namespace pellora
