#pragma once
// Keeps the parameter column's derived texts in step with the model (the stepper label, the
// preview paths, the selected file's coordinate texts, the pinned coordinate's texts and its
// reverse-geocoded location fields) and turns a coordinate into a new pin. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "location/LocationHelper.h"
#include "toolkit/variables/Debouncer.h"

namespace pellora {

class DataModel;
class PinnedCoordinateDisplay;

class SidebarListeners : public std::enable_shared_from_this<SidebarListeners> {
 public:
  using Coordinate = LocationHelper::Coordinate;
  using ReverseGeocode = std::function<void(Coordinate, LocationHelper::PlacemarksClosure)>;
  // Registers one location editor's own listeners.
  using EditorListenerSetup = std::function<void()>;

  struct Links {
    // In the order sub-location, city, region, country, GPS.
    std::vector<EditorListenerSetup> editors;
    PinnedCoordinateDisplay* pinnedDisplay = nullptr;  // must outlive the listeners; may be null
    std::function<void(bool switchToMapIfNeeded)> centerMapOnCurrentPin;
    ReverseGeocode reverseGeocode;  // empty: the location helper's
  };

  SidebarListeners(std::shared_ptr<DataModel> dataModel, Links links);

  // Once, after the column is built.
  void setupSidebarListeners();
  void addPinUsingCurrentFlagWorkflow(Coordinate coordinate, bool switchToMapIfItems);

  std::string computeStepperLabel() const;

 private:
  void selectedCoordinateListener();
  void updatePinnedCoordinateFormats();
  void updatePinnedLocationInputFields();
  void reverseGeocode(Coordinate coordinate, LocationHelper::PlacemarksClosure closure) const;

  const std::shared_ptr<DataModel> dataModel;
  Links links;
  Debouncer pinnedLocationDebouncer{0.1};
};

}  // namespace pellora
