#pragma once
// Keeps the parameter column's derived texts in step with the model (the stepper label, the
// preview paths, the selected file's coordinate texts, the pinned coordinate's texts and its
// reverse-geocoded location fields) and turns a coordinate into a new pin. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "location/LocationHelper.h"
#include "location/Pin.h"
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
  void pinAnswered(std::uint64_t request, const std::vector<LocationHelper::Placemark>& placemarks);
  void appendPin(std::uint64_t request, Pin pin);

  // A pin asked for and not yet made: answers may come back in any order, the pins are made in
  // the order they were asked for.
  struct RequestedPin {
    std::uint64_t request;
    Coordinate coordinate;
    bool answered = false;
    std::optional<LocationHelper::Placemark> placemark;  // none: geocoding found nothing, no pin
  };

  const std::shared_ptr<DataModel> dataModel;
  Links links;
  Debouncer pinnedLocationDebouncer{0.1};
  std::deque<RequestedPin> requestedPins;
  std::uint64_t pinRequests = 0;  // asked so far; the latest is pinRequests - 1
};

}  // namespace pellora
