#pragma once
// What the map overlay needs of the window that shows the map: the table rows brought in line
// with the model's selection (MapSelectionHost), and a pin dropped at a coordinate.
#include "views/map/MapSelectionHost.h"
#include "platform/geo/LocationCoordinate2D.h"

namespace pellora {

class MapOverlayHost : public MapSelectionHost {
 public:
  virtual void addPinUsingCurrentFlagWorkflow(platform::LocationCoordinate2D coordinate, bool switchToMapIfItems) = 0;
};

}  // namespace pellora
