#pragma once
// Ties the map to the model: the colours of the file markers and of the clusters, and the map's
// selected annotation, follow the file selection, the pin markers and the pin buttons follow the pins and the current pin;
// and the map is fitted to files, centred on the current pin and zoomed. Main thread only.
#include <cstddef>
#include <memory>
#include <vector>

#include "catalogue/Node.h"
#include "platform/ui/Button.h"

namespace pellora {

class DataModel;
class MapDelegate;
class MapWiringHost;

class MapWiring : public std::enable_shared_from_this<MapWiring> {
 public:
  // The pinned-location panel's pin buttons; any may be null.
  struct PinButtons {
    std::shared_ptr<platform::Button> previous, next, center, remove;
  };

  // The model and the map delegate (with its map view) are required; the host must outlive the wiring.
  MapWiring(std::shared_ptr<DataModel> dataModel, std::shared_ptr<MapDelegate> mapDelegate, MapWiringHost* host,
            PinButtons pinButtons = {});

  // Once, after the map view and its delegate exist.
  void setupMapListeners();
  // Fits the map to the files' positions (as their markers show them); nothing without any.
  void adjustMapToShowNodes(const std::vector<std::shared_ptr<Node>>& nodes);
  void centerMapOnCurrentPin(bool switchToMapIfNeeded);
  void zoomIn();
  void zoomOut();

 private:
  void recolourFileMarkers();
  void showSelectionOnMap(const std::vector<std::shared_ptr<Node>>& selection);
  void updatePinButtons(std::size_t pinCount, bool hasPins);
  void recolourPinMarkers();
  void zoom(double factor);

  const std::shared_ptr<DataModel> dataModel;
  const std::shared_ptr<MapDelegate> mapDelegate;
  MapWiringHost* const host;
  const PinButtons pinButtons;
};

}  // namespace pellora
