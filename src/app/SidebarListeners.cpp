/*
 * Keeps the parameter column's derived model values in step with their sources. Hot listeners on
 * the selection and stepper mode rebuild the stepper label, the preview paths and the selected
 * coordinate texts. Cold listeners on the pinned coordinate strings feed a debouncer that rewrites
 * the pinned formats and reverse-geocodes the place. New pins go through a queue of geocoding
 * requests and are appended in the order asked, whatever order the answers arrive in. Every
 * callback holds the object weakly, so one that fires after it is gone does nothing.
 */
#include "app/SidebarListeners.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "views/map/PinnedCoordinateDisplay.h"
#include "catalogue/Node.h"
#include "location/DataModel.h"
#include "location/DecimalText.h"
#include "platform/core/MainQueue.h"

namespace pellora {

namespace {

using Text = DataModel::InMemory<std::string>;

// The texts derived from a coordinate's two decimal texts.
struct DerivedTexts {
  // These refer to the model's own texts; a DerivedTexts lives only for the length of one call.
  const Text& dms;
  const Text& dmm;
  const Text& latitudeSign;
  const Text& latitudeRef;
  const Text& longitudeSign;
  const Text& longitudeRef;
};

// Fills the derived texts from the two decimal texts; true when they parse (else all are emptied).
bool writeDerivedTexts(const std::string& latitude, const std::string& longitude, const DerivedTexts& texts) {
  const auto& helper = LocationHelper::shared();
  const auto coordinate = helper.coordinateFromDD(latitude, longitude);
  if (!coordinate) {
    for (const Text* text : {&texts.dms, &texts.dmm, &texts.latitudeSign, &texts.latitudeRef, &texts.longitudeSign,
                             &texts.longitudeRef}) {
      (*text)->setValue("");
    }
    return false;
  }
  // The hemisphere comes from the text's leading minus sign, not from the parsed number. So
  // "-33.9" gives "-" and "S", and "12.5" gives "+" and "N".
  const bool south = latitude.starts_with('-');
  const bool west = longitude.starts_with('-');
  texts.dms->setValue(helper.formatToDMS(coordinate->latitude, true) + ", " +
                      helper.formatToDMS(coordinate->longitude, false));
  texts.dmm->setValue(helper.formatToDMM(coordinate->latitude, true) + ", " +
                      helper.formatToDMM(coordinate->longitude, false));
  texts.latitudeSign->setValue(south ? "-" : "+");
  texts.latitudeRef->setValue(south ? "S" : "N");
  texts.longitudeSign->setValue(west ? "-" : "+");
  texts.longitudeRef->setValue(west ? "W" : "E");
  return true;
}

}  // namespace

// A missing model throws here, so every other method can dereference dataModel without checking
// it.
SidebarListeners::SidebarListeners(std::shared_ptr<DataModel> model, Links links)
    : dataModel(std::move(model)), links(std::move(links)) {
  if (dataModel == nullptr) throw std::logic_error("SidebarListeners: no data model");
}

void SidebarListeners::reverseGeocode(Coordinate coordinate, LocationHelper::PlacemarksClosure closure) const {
  if (links.reverseGeocode) {
    links.reverseGeocode(coordinate, std::move(closure));
  } else {
    LocationHelper::shared().retrieveLocationDescription(coordinate, std::move(closure));
  }
}

void SidebarListeners::setupSidebarListeners() {
  // The editors register their listeners first, in the order of the links, before the column's own
  // listeners.
  for (const auto& configureListeners : links.editors) configureListeners();
  // The object must be owned by a shared_ptr by now; otherwise weak_from_this is empty and every
  // listener below does nothing.
  const std::weak_ptr<SidebarListeners> weak = weak_from_this();
  // Wraps a member function as a listener that ignores the new value and calls the member only
  // while the object is alive.
  const auto whileAlive = [weak](void (SidebarListeners::*action)()) {
    return [weak, action](const auto&) {
      if (const auto self = weak.lock()) ((*self).*action)();
    };
  };
  // The label depends on both the selection and the stepper mode, so the same updater listens to
  // both.
  const auto updateStepperLabel = [weak](const auto&) {
    if (const auto self = weak.lock()) self->dataModel->stepperLabel->setValue(self->computeStepperLabel());
  };
  dataModel->selectedNodes->addHotListener(updateStepperLabel);
  dataModel->stepperMode->addHotListener(updateStepperLabel);
  // The preview paths follow the selection, one absolute path per node, in selection order.
  dataModel->selectedNodes->addHotListener([weak](const std::vector<std::shared_ptr<Node>>& nodes) {
    const auto self = weak.lock();
    if (self == nullptr) return;
    std::vector<std::string> paths;
    paths.reserve(nodes.size());
    for (const auto& node : nodes) paths.push_back(node->absolutePath);
    self->dataModel->previewFilePaths->setValue(std::move(paths));
  });
  dataModel->selectedNodes->addHotListener(whileAlive(&SidebarListeners::selectedCoordinateListener));
  // Every write restarts the wait: a latitude and a longitude written together make one update.
  const auto debounced = [weak](const std::string&) {
    const auto self = weak.lock();
    if (self == nullptr) return;
    self->pinnedLocationDebouncer.run([weak] {
      if (const auto alive = weak.lock()) alive->updatePinnedLocationInputFields();
    });
  };
  dataModel->pinnedLatitudeString->addColdListener(debounced);
  // A direct call after each registration schedules the first update from the current values; both
  // calls fall within the same wait.
  debounced("");
  dataModel->pinnedLongitudeString->addColdListener(debounced);
  debounced("");
}

// Checked in this order: no selection, then any stepper grouping (a count only), then a single
// file's name, then a count. For example, three nodes give "3 items selected" with the stepper
// inactive and "3 selected" with a grouping.
std::string SidebarListeners::computeStepperLabel() const {
  const auto nodes = dataModel->selectedNodes->value();
  if (nodes.empty()) return "No selection";
  if (dataModel->stepperMode->value() != StepperMode::inactive) return std::to_string(nodes.size()) + " selected";
  if (nodes.size() == 1) return nodes.front()->name;
  return std::to_string(nodes.size()) + " items selected";
}

// Only the first selected node's coordinate is shown. When it has no string latitude or longitude,
// both raw strings and all six derived texts are cleared.
void SidebarListeners::selectedCoordinateListener() {
  DataModel& model = *dataModel;
  const DerivedTexts derived{model.coordinateDMS, model.coordinateDMM, model.latitudeSign,
                             model.latitudeRef,   model.longitudeSign, model.longitudeRef};
  const auto nodes = model.selectedNodes->value();
  const auto clearAll = [&] {
    model.latitudeString->setValue("");
    model.longitudeString->setValue("");
    writeDerivedTexts("", "", derived);
  };
  if (nodes.empty()) return clearAll();
  const auto latitude = nodes.front()->getWrappedValueSync("GPSLatitude#");
  const auto longitude = nodes.front()->getWrappedValueSync("GPSLongitude#");
  const auto* latitudeText = latitude.get<WrappedMetaDataValue::StringValue>();
  const auto* longitudeText = longitude.get<WrappedMetaDataValue::StringValue>();
  if (latitudeText == nullptr || longitudeText == nullptr) return clearAll();
  model.latitudeString->setValue(latitudeText->value);
  model.longitudeString->setValue(longitudeText->value);
  writeDerivedTexts(latitudeText->value, longitudeText->value, derived);
}

// The copy buttons are shown only while the pinned strings parse as a coordinate.
void SidebarListeners::updatePinnedCoordinateFormats() {
  DataModel& model = *dataModel;
  const bool parsed = writeDerivedTexts(
      model.pinnedLatitudeString->value(), model.pinnedLongitudeString->value(),
      {model.pinnedCoordinateDMS, model.pinnedCoordinateDMM, model.pinnedLatitudeSign, model.pinnedLatitudeRef,
       model.pinnedLongitudeSign, model.pinnedLongitudeRef});
  if (links.pinnedDisplay != nullptr) links.pinnedDisplay->setCopyButtonsShown(parsed);
}

// Runs after the debounce. It reformats the texts and redraws the boxes; then, only for a
// coordinate that parses, it empties the four location fields and asks the geocoder to fill them
// again.
void SidebarListeners::updatePinnedLocationInputFields() {
  updatePinnedCoordinateFormats();
  if (links.pinnedDisplay != nullptr) links.pinnedDisplay->redrawCoordinateBoxes();
  DataModel& model = *dataModel;
  const auto coordinate =
      LocationHelper::shared().coordinateFromDD(model.pinnedLatitudeString->value(), model.pinnedLongitudeString->value());
  if (!coordinate) return;
  // The fields are emptied before asking, so an old place never stays beside a new coordinate, and
  // they stay empty when the answer has no placemark.
  for (const Text* field : {&model.pinnedSublocationName, &model.pinnedLocationCity, &model.pinnedLocationRegion,
                            &model.pinnedLocationCountry}) {
    (*field)->setValue("");
  }
  const std::weak_ptr<SidebarListeners> weak = weak_from_this();
  // The strings are captured as they are at the request, so that an answer for an older pin can be
  // recognised below.
  reverseGeocode(*coordinate, [weak, latitude = model.pinnedLatitudeString->value(),
                               longitude = model.pinnedLongitudeString->value()](
                                  const std::vector<LocationHelper::Placemark>& placemarks) {
    const auto self = weak.lock();
    if (self == nullptr || placemarks.empty()) return;
    DataModel& model = *self->dataModel;
    // An answer for a coordinate pinned before: the update of the one pinned now asks for its own.
    if (model.pinnedLatitudeString->value() != latitude || model.pinnedLongitudeString->value() != longitude) return;
    const auto& placemark = placemarks.front();
    // The sub-locality, as a new pin and the files' proposals take it: the geocoder names no
    // street or building that a placemark's name would hold.
    model.pinnedSublocationName->setValue(placemark.subLocality);
    model.pinnedLocationRegion->setValue(placemark.administrativeArea);
    model.pinnedLocationCity->setValue(placemark.locality);
    model.pinnedLocationCountry->setValue(placemark.country);
  });
}

// The pinned strings are written even for a coordinate off the globe, so the panel shows it and
// the debounced field update runs, but only a valid coordinate is queued for a pin.
void SidebarListeners::addPinUsingCurrentFlagWorkflow(Coordinate coordinate, bool switchToMapIfItems) {
  DataModel& model = *dataModel;
  if (switchToMapIfItems && model.previewTabIndex->value() == 1) model.previewMode->setValue(1);
  model.pinnedLatitudeString->setValue(signedSixDecimals(coordinate.latitude));
  model.pinnedLongitudeString->setValue(signedSixDecimals(coordinate.longitude));
  // The geocoder never answers for a coordinate off the globe: such a request would hold back
  // every pin asked for after it.
  if (!platform::isValidCoordinate(coordinate)) return;
  // Request numbers count up from 0 in the order asked, so the latest is always pinRequests - 1,
  // which appendPin uses to find the current pin.
  const std::uint64_t request = pinRequests++;
  requestedPins.push_back({request, coordinate, false, std::nullopt});
  const std::weak_ptr<SidebarListeners> weak = weak_from_this();
  reverseGeocode(coordinate, [weak, request](const std::vector<LocationHelper::Placemark>& placemarks) {
    if (const auto self = weak.lock()) self->pinAnswered(request, placemarks);
  });
}

// Makes the pins whose answers are in, up to the first one still awaited, in the order asked.
void SidebarListeners::pinAnswered(std::uint64_t request, const std::vector<LocationHelper::Placemark>& placemarks) {
  // An unknown or already answered request is ignored, so a second callback for the same request
  // makes no second pin.
  const auto asked = std::find_if(requestedPins.begin(), requestedPins.end(),
                                  [request](const RequestedPin& pin) { return pin.request == request; });
  if (asked == requestedPins.end() || asked->answered) return;
  asked->answered = true;
  if (!placemarks.empty()) asked->placemark = placemarks.front();
  // Drains from the front only while the front is answered. For example, with requests 0, 1 and 2
  // queued and only 1 and 2 answered, nothing is made; once 0 answers, the pins come out in the
  // order 0, 1, 2.
  while (!requestedPins.empty() && requestedPins.front().answered) {
    const RequestedPin answered = std::move(requestedPins.front());
    requestedPins.pop_front();
    if (!answered.placemark) continue;  // geocoding found nothing: no pin
    const auto& placemark = *answered.placemark;
    Pin pin;
    pin.latitude = answered.coordinate.latitude;
    pin.longitude = answered.coordinate.longitude;
    pin.sublocation = placemark.subLocality;
    pin.city = placemark.locality;
    pin.region = placemark.administrativeArea;
    pin.country = placemark.country;
    const std::weak_ptr<SidebarListeners> weak = weak_from_this();
    // The pin is appended on a later turn of the main queue, not inside the geocoder callback, and
    // only if the object still exists.
    platform::MainQueue::async([weak, request = answered.request, pin = std::move(pin)]() mutable {
      if (const auto self = weak.lock()) self->appendPin(request, std::move(pin));
    });
  }
}

// The pin asked for last becomes the current pin, shown in the panel and centred on the map; one
// asked for before it is only added, so that a late answer never takes the panel or the map from
// the place the user picked since.
void SidebarListeners::appendPin(std::uint64_t request, Pin pin) {
  DataModel& model = *dataModel;
  auto pins = model.pins->value();
  // Named from its position counting from 1: with two pins already stored, the new one is "Pin 3".
  pin.name = "Pin " + std::to_string(pins.size() + 1);
  pins.push_back(std::move(pin));
  const auto last = static_cast<std::int64_t>(pins.size()) - 1;
  model.pins->setValue(std::move(pins));
  model.hasPins->setValue(true);
  // Only the latest request takes the panel and the map. With pinRequests at 3, request 2 goes on,
  // while request 1 stops here once its pin is added.
  if (request + 1 != pinRequests) return;
  model.currentPinIndex->setValue(last);
  model.updateCurrentPinDisplay();
  // Centring happens on a later turn of the main queue and passes false, so centring itself never
  // switches to the map.
  platform::MainQueue::async([weak = weak_from_this()] {
    const auto self = weak.lock();
    if (self != nullptr && self->links.centerMapOnCurrentPin) self->links.centerMapOnCurrentPin(false);
  });
}

}  // namespace pellora
