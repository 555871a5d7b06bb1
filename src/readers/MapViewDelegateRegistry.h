#pragma once
// Where the readers find the map: empty until the main window has made its map. The registry does
// not keep the map alive.
#include <memory>

#include "readers/MapMarkerSink.h"

namespace pellora {

class MapViewDelegateRegistry {
 public:
  // The installed map, or none; any thread.
  static std::shared_ptr<MapMarkerSink> current();
  // Installs the map (an empty pointer empties the registry).
  static void install(const std::shared_ptr<MapMarkerSink>& mapViewDelegate);
};

}  // namespace pellora
