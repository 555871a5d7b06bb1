/*
 * Keeps the map in step with the data model. setupMapListeners registers listeners on the selected
 * nodes, the pins and the current pin index. They recolour markers, mirror the selection on the
 * map, enable the pin buttons and resync the pin annotations, with most of that work deferred to
 * the main queue. The listeners hold only weak references, so setupMapListeners must run once the
 * wiring is owned by a shared_ptr, and queued work is skipped if the wiring is gone. The other
 * methods fit the map to nodes, centre it on the current pin and zoom it.
 */
#include "views/map/MapWiring.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "views/map/MapDelegate.h"
#include "views/map/MapWiringHost.h"
#include "views/map/Marker.h"
#include "location/DataModel.h"
#include "location/PreviewTab.h"
#include "platform/core/MainQueue.h"
#include "platform/map/MapCamera.h"

namespace pellora {

using platform::Color;
using platform::CoordinateRegion;
using platform::MarkerAnnotationView;

namespace {
// smallestFitSpan keeps a fit to a single file from asking for a zero span. pinSpan is the span
// shown around a centred pin.
constexpr double smallestFitSpan = 0.01;
constexpr double pinSpan = 0.01;
// The zoom buttons stop where the wheel does: at the map's smallest span, 0.0005 degrees.
constexpr double smallestZoomSpan = platform::MapCamera::smallestSpan;
constexpr double largestZoomSpan = 180;
}  // namespace

MapWiring::MapWiring(std::shared_ptr<DataModel> model, std::shared_ptr<MapDelegate> delegate, MapWiringHost* host,
                     PinButtons buttons)
    : dataModel(std::move(model)), mapDelegate(std::move(delegate)), host(host), pinButtons(std::move(buttons)) {
  // Later methods dereference the delegate's map view without checking, relying on this check.
  if (dataModel == nullptr || mapDelegate == nullptr || mapDelegate->mapView == nullptr) {
    throw std::logic_error("MapWiring: no data model or map");
  }
}

void MapWiring::setupMapListeners() {
  const std::weak_ptr<MapWiring> weak = weak_from_this();
  // Turns a member function into a listener that ignores the new value and calls the function on
  // the main queue, if the wiring still exists then.
  const auto later = [weak](void (MapWiring::*step)()) {
    return [weak, step](const auto&) {
      platform::MainQueue::async([weak, step] {
        if (const auto self = weak.lock()) ((*self).*step)();
      });
    };
  };
  dataModel->selectedNodes->addColdListener([weak](const std::vector<std::shared_ptr<Node>>& selection) {
    const auto self = weak.lock();
    if (self == nullptr) return;
    // Whoever chose (the map, a table, a step, a write's reassignment), every marker shows it at once.
    self->recolourFileMarkers();
    self->mapDelegate->refreshClusterSelectionStates();
    platform::MainQueue::async([weak, selection] {
      if (const auto alive = weak.lock()) alive->showSelectionOnMap(selection);
    });
  });
  dataModel->pins->addColdListener([weak](const std::vector<Pin>& pins) {
    platform::MainQueue::async([weak, count = pins.size()] {
      // The hasPins flag is taken as count > 0 from the new list rather than read from the model.
      if (const auto self = weak.lock()) self->updatePinButtons(count, count > 0);
    });
  });
  // Sets the buttons' first state from the values present now, queued like the listener's updates.
  platform::MainQueue::async([weak] {
    if (const auto self = weak.lock()) {
      self->updatePinButtons(self->dataModel->pins->value().size(), self->dataModel->hasPins->value());
    }
  });
  dataModel->pins->addColdListener([weak](const std::vector<Pin>&) {
    platform::MainQueue::async([weak] {
      if (const auto self = weak.lock()) self->mapDelegate->syncPinAnnotations();
    });
  });
  dataModel->currentPinIndex->addColdListener(later(&MapWiring::recolourPinMarkers));
}

void MapWiring::updatePinButtons(std::size_t pinCount, bool hasPins) {
  for (const auto& button : {pinButtons.previous, pinButtons.next}) {
    // Previous and next need at least two pins, while centre and remove need only one. Missing
    // buttons are skipped.
    if (button) button->setEnabled(pinCount >= 2);
  }
  if (pinButtons.center) pinButtons.center->setEnabled(hasPins);
  if (pinButtons.remove) pinButtons.remove->setEnabled(hasPins);
}

void MapWiring::recolourFileMarkers() {
  for (const Marker& marker : mapDelegate->markers()) {
    if (marker.pointAnnotation == nullptr) continue;
    auto* view = dynamic_cast<MarkerAnnotationView*>(mapDelegate->mapView->viewForAnnotation(*marker.pointAnnotation));
    // Markers without a point annotation or without a marker view are skipped.
    if (view == nullptr) continue;
    const bool selected = dataModel->isSelected(*marker.node);
    view->setGlyphTintColor(Color::white());
    // The glyph is always white; the marker is blue when its node is selected and grey otherwise.
    view->setMarkerTintColor(selected ? Color::systemBlueColor() : Color::grayColor());
  }
}

// The map selects one annotation: the first selected file's. A selection made on the map leaves the
// map where it is; one made in the table moves the map to it where both are shown.
void MapWiring::showSelectionOnMap(const std::vector<std::shared_ptr<Node>>& selection) {
  auto& map = *mapDelegate->mapView;
  // The flag stays true while the map's selection is set here and is cleared at the end.
  mapDelegate->isProgrammaticallySyncingSelection = true;
  std::vector<std::shared_ptr<platform::Annotation>> selected;
  // Node identity is looked up through a set of raw pointers, so matching costs one lookup per
  // annotation.
  const std::unordered_set<const Node*> selectedNodes = [&] {
    std::unordered_set<const Node*> nodes;
    for (const auto& node : selection) nodes.insert(node.get());
    return nodes;
  }();
  for (const auto& annotation : map.annotations()) {
    const auto file = std::dynamic_pointer_cast<MediaFileMapAnnotation>(annotation);
    if (file && selectedNodes.contains(file->node.get())) selected.push_back(file);
  }
  map.setSelectedAnnotations(selected);
  if (host != nullptr) {
    const auto tab = makePreviewTab(host->previousTabIndex());
    // The table counts as shown in the items, vertical and combined horizontal tabs, and map and
    // table count as both shown only in the last two.
    const bool tableShown = tab == PreviewTab::items || tab == PreviewTab::vertical || tab == PreviewTab::combinedHorizontal;
    const bool bothShown = tab == PreviewTab::vertical || tab == PreviewTab::combinedHorizontal;
    const bool fromTable = host->selectionChangedFromTable();
    if (!fromTable && tableShown) host->scrollToFirstSelectedItemIfNeeded();
    // An empty selection never moves the map.
    if (fromTable && bothShown && !selection.empty()) adjustMapToShowNodes(selection);
  }
  mapDelegate->isProgrammaticallySyncingSelection = false;
}

void MapWiring::recolourPinMarkers() {
  auto& map = *mapDelegate->mapView;
  for (const PinMarker& pin : mapDelegate->pinMarkers()) {
    if (auto* view = dynamic_cast<MarkerAnnotationView*>(map.viewForAnnotation(*pin.pointAnnotation))) {
      mapDelegate->configurePinnedLocationAnnotation(*pin.pointAnnotation, *view);
    }
  }
}

void MapWiring::adjustMapToShowNodes(const std::vector<std::shared_ptr<Node>>& nodes) {
  // The bounds start inverted, so the first stored coordinate sets them. Nodes without a stored
  // coordinate are skipped, and if none has one the map is left unchanged.
  double minLatitude = 90, maxLatitude = -90, minLongitude = 180, maxLongitude = -180;
  bool any = false;
  std::vector<std::string_view> paths;
  for (const auto& node : nodes) paths.push_back(node->absolutePath);
  for (const auto& coordinate : Marker::storedCoordinates(paths)) {
    if (!coordinate) continue;
    any = true;
    minLatitude = std::min(minLatitude, coordinate->latitude);
    maxLatitude = std::max(maxLatitude, coordinate->latitude);
    minLongitude = std::min(minLongitude, coordinate->longitude);
    maxLongitude = std::max(maxLongitude, coordinate->longitude);
  }
  if (!any) return;
  // The region is centred on the box and widened by 30%. Latitudes 10 to 20 and longitudes 30 to
  // 34 give centre (15, 32) and spans 13 × 5.2; a single file gets 0.01 on both axes.
  const CoordinateRegion region{
      {(minLatitude + maxLatitude) / 2, (minLongitude + maxLongitude) / 2},
      {std::clamp((maxLatitude - minLatitude) * 1.3, smallestFitSpan, 180.0),
       std::clamp((maxLongitude - minLongitude) * 1.3, smallestFitSpan, 360.0)}};
  mapDelegate->mapView->setRegion(region, true);
}

void MapWiring::centerMapOnCurrentPin(bool switchToMapIfNeeded) {
  const auto index = dataModel->currentPinIndex->value();
  const auto pins = dataModel->pins->value();
  if (index < 0 || index >= static_cast<std::int64_t>(pins.size())) return;
  // The region is set only when the preview tab index is past the items tab.
  if (dataModel->previewTabIndex->value() > rawValue(PreviewTab::items)) {
    const Pin& pin = pins[static_cast<std::size_t>(index)];
    auto& map = *mapDelegate->mapView;
    map.setRegion({{pin.latitude, pin.longitude}, {pinSpan, pinSpan}}, true);
    for (const PinMarker& marker : mapDelegate->pinMarkers()) {
      // Every pin marker whose index matches the current index is selected.
      if (marker.pinIndex == index) map.selectAnnotation(marker.pointAnnotation, true);
    }
    return;
  }
  if (!switchToMapIfNeeded) return;
  // After previewMode is set, the centring is retried once on the main queue with false, so it
  // cannot repeat.
  dataModel->previewMode->setValue(1);
  const std::weak_ptr<MapWiring> weak = weak_from_this();
  platform::MainQueue::async([weak] {
    if (const auto self = weak.lock()) self->centerMapOnCurrentPin(false);
  });
}

void MapWiring::zoom(double factor) {
  auto& map = *mapDelegate->mapView;
  // The spans asked for last (the view may show more along one axis), around today's centre.
  CoordinateRegion region = map.lastRequestedRegion().value_or(map.region());
  region.center = map.centerCoordinate();
  region.span.latitudeDelta = std::clamp(region.span.latitudeDelta * factor, smallestZoomSpan, largestZoomSpan);
  // Both spans are scaled by the factor and clamped to between 0.0005 and 180 degrees. Spans of 1
  // × 2 zoomed in become 0.5 × 1.
  region.span.longitudeDelta = std::clamp(region.span.longitudeDelta * factor, smallestZoomSpan, largestZoomSpan);
  map.setRegion(region, true);
}

void MapWiring::zoomIn() { zoom(0.5); }

void MapWiring::zoomOut() { zoom(2); }

}  // namespace pellora
