/*
 * Gives presses, drags and releases over the map their meaning from the overlay mode variable.
 * mouseDown records where a gesture starts: the rubber band's corner, or the coordinate under the
 * pointer. mouseDragged grows the band or pans the map, and mouseUp finishes the gesture: it
 * selects the files in the band, picks an annotation on a plain click, or adds, selects or deletes
 * a pin. File choices all go through selectFiles, which writes the model's selection first and
 * then asks the host and the map delegate to follow it. The map view is held weakly, so nothing
 * happens until layOver or setMapView has given the overlay a map.
 */
#include "views/map/MapOverlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "views/map/MapDelegate.h"
#include "views/map/MapOverlayHost.h"
#include "views/map/MediaFileMapAnnotation.h"
#include "views/map/PinnedLocationAnnotation.h"
#include "location/DecimalText.h"
#include "location/DataModel.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/TrackingArea.h"

namespace pellora {

using platform::Annotation;
using platform::ClusterAnnotation;
using platform::Cursor;
using platform::Event;
using platform::LocationCoordinate2D;
using platform::Point;
using platform::Rect;

// Starts in rubber band mode. Each later mode change rebuilds the tracking area and resets the
// cursor through the listener.
MapOverlay::MapOverlay(std::shared_ptr<DataModel> dataModel, MapOverlayHost* host, const Rect& frame)
    : View(frame),
      overlayMode(std::make_shared<ModeVariable>(MapOverlayMode::areaFileSelector)),
      dataModel(std::move(dataModel)),
      host(host) {
  // The overlay is placed only by the edge constraints made in layOver, so autoresizing
  // constraints would conflict with them.
  setTranslatesAutoresizingMaskIntoConstraints(false);
  overlayMode->addColdListener([this](const MapOverlayMode&) {
    updateTrackingAreas();
    applyCursorForCurrentMode();
  });
  // Applied directly as well, so the starting mode's cursor does not depend on the listener being
  // called when it is registered.
  applyCursorForCurrentMode();
}

void MapOverlay::layOver(const std::shared_ptr<platform::MapView>& map) {
  // The map is recorded before the superview check, so the overlay knows its map even when it
  // cannot be placed yet.
  setMapView(map);
  View* parent = map->superview();
  if (parent == nullptr) return;
  // shared_from_this requires the overlay to be owned by a shared_ptr before layOver is called.
  parent->addSubview(std::static_pointer_cast<View>(shared_from_this()));
  platform::LayoutConstraint::deactivate(placement);  // none before the first call
  // Equal edges on all four sides keep the overlay exactly the size and position of the map as the
  // map moves or resizes.
  placement = {
      topAnchor().constraintEqualTo(map->topAnchor()),
      bottomAnchor().constraintEqualTo(map->bottomAnchor()),
      leadingAnchor().constraintEqualTo(map->leadingAnchor()),
      trailingAnchor().constraintEqualTo(map->trailingAnchor()),
  };
  platform::LayoutConstraint::activate(placement);
}

// Hidden or not: in the pointer mode the overlay is hidden but still takes the presses over the map.
platform::View* MapOverlay::hitTest(Point point) {
  if (superview() == nullptr) return nullptr;
  // The point arrives in the superview's coordinates and is converted before the bounds test.
  const Point local = convertPointFromView(point, superview());
  if (!bounds().contains(local)) return nullptr;
  const auto map = mapView();
  // The overlay claims the point only when it lies inside both its own bounds and the map's, and
  // returns nullptr otherwise so the event goes elsewhere.
  if (map == nullptr || !map->bounds().contains(map->convertPointFromView(local, this))) return nullptr;
  return this;
}

// Passing nullptr as the view converts from window coordinates.
Point MapOverlay::localPoint(const Event& event) const { return convertPointFromView(event.locationInWindow, nullptr); }

void MapOverlay::applyCursorForCurrentMode() {
  switch (mode()) {
    case MapOverlayMode::areaFileSelector:
    case MapOverlayMode::addPin: setCursor(Cursor::crosshair); break;
    case MapOverlayMode::fileSelector: setCursor(Cursor::arrow); break;
    case MapOverlayMode::selectPin: setCursor(Cursor::pointingHand); break;
    case MapOverlayMode::deletePin: setCursor(Cursor::operationNotAllowed); break;
  }
}

void MapOverlay::updateTrackingAreas() {
  // The old area is removed first, so the single area always matches the current bounds. This runs
  // after every layout and every mode change.
  removeAllTrackingAreas();
  addTrackingArea({bounds(), platform::trackingOption::mouseEnteredAndExited | platform::trackingOption::cursorUpdate |
                                 platform::trackingOption::inVisibleRect});
}

void MapOverlay::layout() {
  View::layout();
  updateTrackingAreas();
}

void MapOverlay::mouseEntered(const Event&) { applyCursorForCurrentMode(); }

void MapOverlay::mouseExited(const Event&) { setCursor(Cursor::arrow); }

void MapOverlay::draw(const Rect&) {
  auto* context = platform::DrawingContext::current();
  // Nothing is drawn unless a rubber band exists.
  if (!selectionRect_ || context == nullptr) return;
  const auto blue = platform::Color::systemBlueColor();
  const auto path = platform::BezierPath::rect(*selectionRect_);
  // Saving and restoring the state keeps the colours and line width from carrying over into later
  // drawing in the same context.
  context->saveState();
  context->setFillColor(blue.withAlphaComponent(0.2));
  context->fillPath(path, platform::WindingRule::nonZero);
  context->setStrokeColor(blue.withAlphaComponent(0.8));
  context->setLineWidth(1);
  context->strokePath(path);
  context->restoreState();
}

// Presses, drags and releases -----------------------------------------------------------------------

void MapOverlay::mouseDown(const Event& event) {
  const Point point = localPoint(event);
  switch (mode()) {
    case MapOverlayMode::areaFileSelector:
      // The empty rectangle makes the band exist from the press onward, so a release without a
      // drag still reaches selectInRectangle with a zero-size band.
      startPoint_ = point;
      selectionRect_ = Rect();
      setNeedsDisplay(true);
      break;
    case MapOverlayMode::fileSelector:
      // The coordinate is stored rather than the point, so panning can keep that place on the
      // earth under the pointer while the map moves. Without a map no tracking starts, so the
      // following drag and release do nothing.
      if (const auto map = mapView()) tracking_ = PointerTracking{false, map->convertPointToCoordinate(point, this)};
      break;
    default: break;  // the pin modes act on release
  }
}

void MapOverlay::mouseDragged(const Event& event) {
  const Point point = localPoint(event);
  if (mode() == MapOverlayMode::fileSelector && tracking_) {
    // Marking the drag keeps mouseUp from treating this gesture as a click.
    tracking_->dragged = true;
    panMap(tracking_->grabbed, point);
    return;
  }
  if (mode() != MapOverlayMode::areaFileSelector || !startPoint_) return;
  // The band is normalised from its two corners. A start at (100, 50) dragged to (40, 80) gives
  // origin (40, 50) and size 60 × 30.
  selectionRect_ = Rect(std::min(startPoint_->x, point.x), std::min(startPoint_->y, point.y),
                        std::abs(point.x - startPoint_->x), std::abs(point.y - startPoint_->y));
  setNeedsDisplay(true);
}

// The coordinate grabbed at the press moves under `to`: the longitude wraps, the latitude stays on
// the map. The projection is not linear in latitude, so the centre is corrected a few times.
void MapOverlay::panMap(LocationCoordinate2D grabbed, Point to) {
  const auto map = mapView();
  if (map == nullptr) return;
  // There are at most four corrections, each measuring again what lies under `to` after the last
  // recentring.
  for (int step = 0; step < 4; ++step) {
    const LocationCoordinate2D under = map->convertPointToCoordinate(to, this);
    const double dLatitude = grabbed.latitude - under.latitude;
    // std::remainder keeps the difference the short way round. With grabbed 179 and under −179,
    // the difference is 358, which becomes −2.
    const double dLongitude = std::remainder(grabbed.longitude - under.longitude, 360.0);
    // The loop stops early once the grabbed coordinate is under the pointer to within 1e-10
    // degrees.
    if (std::abs(dLatitude) < 1e-10 && std::abs(dLongitude) < 1e-10) return;
    const LocationCoordinate2D center = map->centerCoordinate();
    // std::remainder yields a value in [−180, 180], and an exact 180 is turned into −180, so the
    // longitude stays in [−180, 180).
    double longitude = std::remainder(center.longitude + dLongitude, 360.0);
    if (longitude >= 180) longitude -= 360;
    const double latitude = std::clamp(center.latitude + dLatitude, -90.0, 90.0);
    // The map is recentred without animation, so the next step reads the new position at once.
    map->setCenterCoordinate({latitude, longitude}, false);
  }
}

void MapOverlay::mouseUp(const Event& event) {
  const Point point = localPoint(event);
  switch (mode()) {
    case MapOverlayMode::areaFileSelector: selectInRectangle(); break;
    case MapOverlayMode::fileSelector: {
      // Tracking is copied and cleared before the click is handled, so the next press starts
      // fresh. A release with no recorded press does nothing.
      const auto tracked = tracking_;
      tracking_.reset();
      if (tracked && !tracked->dragged) finishPointerClick(point);
      break;
    }
    case MapOverlayMode::addPin:
      if (const auto map = mapView(); map != nullptr && host != nullptr) {
        // The pin is dropped at the coordinate under the release, with false for
        // switchToMapIfItems.
        host->addPinUsingCurrentFlagWorkflow(map->convertPointToCoordinate(point, this), false);
      }
      break;
    case MapOverlayMode::selectPin: selectPinAt(point); break;
    case MapOverlayMode::deletePin: deletePinAt(point); break;
  }
}

// The map takes no events of its own: the overlay hands it the wheel and the pinch.
void MapOverlay::scrollWheel(const Event& event) {
  if (const auto map = mapView()) map->scrollWheel(event);
}

void MapOverlay::magnify(const Event& event) {
  if (const auto map = mapView()) map->magnify(event);
}

void MapOverlay::finishPointerClick(Point point) {
  const auto annotation = findAnnotationView(point);
  // A click on empty map clears the file selection.
  if (annotation == nullptr) {
    selectFiles({});
  } else if (std::dynamic_pointer_cast<ClusterAnnotation>(annotation)) {
    // Clicking a cluster selects it on the map and leaves the file selection unchanged.
    mapView()->selectAnnotation(annotation, true);
  } else if (const auto file = std::dynamic_pointer_cast<MediaFileMapAnnotation>(annotation)) {
    // A file annotation selects its node alone. Other annotation kinds, such as pins, are ignored.
    selectFiles({file->node});
  }
}

void MapOverlay::selectFiles(std::vector<std::shared_ptr<Node>> nodes) {
  if (dataModel == nullptr) return;
  // The nodes pass through withoutWithdrawn before they become the model's selection. The table
  // rows and the cluster states are updated afterwards, so they read the new selection.
  dataModel->selectedNodes->setValue(withoutWithdrawn(std::move(nodes)));
  if (host != nullptr) host->selectRowsAccordingToCurrentSelectionVariables();
  if (auto* delegate = mapDelegate()) delegate->refreshClusterSelectionStates();
}

void MapOverlay::selectInRectangle() {
  if (!selectionRect_) return;
  const Rect rect = *selectionRect_;
  // The band is cleared and redrawn before the map check, so it disappears even when there is no
  // map.
  selectionRect_.reset();
  startPoint_.reset();
  setNeedsDisplay(true);
  const auto map = mapView();
  if (map == nullptr) return;
  std::vector<std::shared_ptr<Node>> nodes;
  // A file counts when its own coordinate, converted to overlay points, falls inside the band.
  const auto collect = [&](const std::shared_ptr<Annotation>& annotation) {
    const auto file = std::dynamic_pointer_cast<MediaFileMapAnnotation>(annotation);
    if (file && rect.contains(map->convertCoordinateToPoint(file->coordinate(), this))) nodes.push_back(file->node);
  };
  for (const auto& annotation : map->annotations()) {
    // A cluster's members are tested one by one. Unclustered annotations are tested only when no
    // cluster contains them, so no file is collected twice.
    if (const auto cluster = std::dynamic_pointer_cast<ClusterAnnotation>(annotation)) {
      for (const auto& member : cluster->memberAnnotations()) collect(member);
    } else if (map->clusterContaining(*annotation) == nullptr) {
      collect(annotation);
    }
  }
  // An empty result is still passed on, which clears the selection.
  selectFiles(std::move(nodes));
}

void MapOverlay::selectPinAt(Point point) {
  const auto map = mapView();
  if (map == nullptr || dataModel == nullptr) return;
  // Only annotations within 22 points of the release are considered, and the closest one wins.
  const auto annotation = nearestAnnotation(point, pickRadius);
  if (annotation == nullptr) {
    map->setSelectedAnnotations({});
    return;
  }
  map->selectAnnotation(annotation, true);
  if (const auto pin = std::dynamic_pointer_cast<PinnedLocationAnnotation>(annotation)) {
    // A pin becomes the current pin, and the pin display is refreshed.
    dataModel->currentPinIndex->setValue(pin->pinIndex);
    dataModel->updateCurrentPinDisplay();
    return;
  }
  const LocationCoordinate2D coordinate = annotation->coordinate();
  // For any other annotation, its coordinate is written into the pinned latitude and longitude
  // strings through signedSixDecimals.
  dataModel->pinnedLatitudeString->setValue(signedSixDecimals(coordinate.latitude));
  dataModel->pinnedLongitudeString->setValue(signedSixDecimals(coordinate.longitude));
}

void MapOverlay::deletePinAt(Point point) {
  const auto map = mapView();
  if (map == nullptr || dataModel == nullptr) return;
  // The annotations already selected take precedence. The point is used only when nothing is
  // selected.
  auto candidates = map->selectedAnnotations();
  if (candidates.empty()) {
    if (auto nearest = nearestAnnotation(point, pickRadius)) candidates.push_back(std::move(nearest));
  }
  for (const auto& candidate : candidates) {
    const auto pin = std::dynamic_pointer_cast<PinnedLocationAnnotation>(candidate);
    // The pin list is read afresh for each candidate, so each deletion starts from the model's
    // current list.
    auto pins = dataModel->pins->value();
    if (!pin || pin->pinIndex < 0 || pin->pinIndex >= static_cast<std::int64_t>(pins.size())) continue;
    // Deselected first: the marker left in its place would otherwise be deleted by the next click.
    map->deselectAnnotation(candidate, false);
    pins.erase(pins.begin() + pin->pinIndex);
    const auto remaining = static_cast<std::int64_t>(pins.size());
    dataModel->pins->setValue(std::move(pins));
    dataModel->hasPins->setValue(remaining > 0);
    // The current index is pulled back inside the shortened list. With three pins and the current
    // index at 2, one deletion leaves 2 pins and sets the index to 1; deleting the last pin sets
    // it to −1.
    if (dataModel->currentPinIndex->value() >= remaining) dataModel->currentPinIndex->setValue(remaining - 1);
    dataModel->updateCurrentPinDisplay();
  }
}

// Annotations under and near a point -------------------------------------------------------------------

std::shared_ptr<Annotation> MapOverlay::findAnnotationView(Point point) const {
  const auto map = mapView();
  if (map == nullptr) return nullptr;
  std::shared_ptr<Annotation> found;
  for (const auto& annotation : map->annotations()) {
    const auto* view = map->viewForAnnotation(*annotation);
    // Only annotation views that are shown, are in a window and contain the point are candidates.
    if (view == nullptr || view->isHidden() || view->window() == nullptr || !view->contains(point, this)) continue;
    // A cluster under the point wins at once. Otherwise the first hit in the map's annotation
    // order is returned.
    if (std::dynamic_pointer_cast<ClusterAnnotation>(annotation)) return annotation;
    if (found == nullptr) found = annotation;
  }
  return found;
}

std::shared_ptr<Annotation> MapOverlay::nearestAnnotation(Point point, double radius) const {
  const auto map = mapView();
  if (map == nullptr) return nullptr;
  std::shared_ptr<Annotation> nearest;
  double nearestDistance = std::numeric_limits<double>::infinity();
  for (const auto& annotation : map->annotations()) {
    const Point at = map->convertCoordinateToPoint(annotation->coordinate(), this);
    // The distance is measured in overlay points. The radius is inclusive, and because the
    // comparison is strict, a tie keeps the annotation met first.
    const double distance = std::hypot(at.x - point.x, at.y - point.y);
    if (distance <= radius && distance < nearestDistance) {
      nearest = annotation;
      nearestDistance = distance;
    }
  }
  return nearest;
}

MapDelegate* MapOverlay::mapDelegate() const {
  const auto map = mapView();
  // The result is null when there is no map or when its delegate is not a MapDelegate.
  return map != nullptr ? dynamic_cast<MapDelegate*>(map->delegate()) : nullptr;
}

}  // namespace pellora
