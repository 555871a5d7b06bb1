#pragma once
// A transparent view laid over the map view that gives the presses, drags and releases over the
// map their meaning by the pointer mode: a rubber band selecting the files inside it, moving the
// map and picking a file or cluster, dropping a pin, picking a pin, deleting a pin. It takes every
// press over the map even while hidden (the pointer mode hides it): the map itself takes none.
// Main thread only.
#include <memory>
#include <optional>

#include "views/map/MapOverlayMode.h"
#include "catalogue/Node.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/map/MapView.h"
#include "platform/ui/View.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

namespace pellora {

class DataModel;
class MapDelegate;
class MapOverlayHost;

class MapOverlay : public platform::View {
 public:
  using ModeVariable = StraightReadWriteVariable<MapOverlayMode>;

  // The host and the model must outlive the overlay; either may be null (nothing is chosen then).
  MapOverlay(std::shared_ptr<DataModel> dataModel, MapOverlayHost* host, const platform::Rect& frame = {});
  std::string_view className() const override { return "MapOverlay"; }

  // Listeners hear every change; the cursor follows.
  const std::shared_ptr<ModeVariable> overlayMode;
  MapOverlayMode mode() const { return overlayMode->value(); }
  void setMode(MapOverlayMode mode) { overlayMode->setValue(mode); }

  std::shared_ptr<platform::MapView> mapView() const { return mapView_.lock(); }
  void setMapView(const std::shared_ptr<platform::MapView>& mapView) { mapView_ = mapView; }
  // Adds the overlay to the map view's superview, above the map, with all four edges on the map's.
  void layOver(const std::shared_ptr<platform::MapView>& mapView);

  // The rubber band being drawn, in the overlay's coordinates.
  const std::optional<platform::Rect>& selectionRect() const { return selectionRect_; }

  View* hitTest(platform::Point point) override;
  void mouseDown(const platform::Event& event) override;
  void mouseDragged(const platform::Event& event) override;
  void mouseUp(const platform::Event& event) override;
  // The wheel and a pinch zoom the map around the pointer, in every mode.
  void scrollWheel(const platform::Event& event) override;
  void magnify(const platform::Event& event) override;
  void mouseEntered(const platform::Event& event) override;
  void mouseExited(const platform::Event& event) override;
  void updateTrackingAreas() override;
  void layout() override;
  void draw(const platform::Rect& dirtyRect) override;

  // The pick radius of the pin modes, in points.
  static constexpr double pickRadius = 22;

 private:
  // The press-to-release state of the pointer mode.
  struct PointerTracking {
    bool dragged = false;
    platform::LocationCoordinate2D grabbed;  // under the press
  };

  platform::Point localPoint(const platform::Event& event) const;
  void applyCursorForCurrentMode();
  std::shared_ptr<platform::Annotation> findAnnotationView(platform::Point point) const;
  std::shared_ptr<platform::Annotation> nearestAnnotation(platform::Point point, double radius) const;
  void panMap(platform::LocationCoordinate2D grabbed, platform::Point to);
  void finishPointerClick(platform::Point point);
  void selectFiles(std::vector<std::shared_ptr<Node>> nodes);
  void selectInRectangle();
  void selectPinAt(platform::Point point);
  void deletePinAt(platform::Point point);
  MapDelegate* mapDelegate() const;

  const std::shared_ptr<DataModel> dataModel;
  MapOverlayHost* const host;
  std::weak_ptr<platform::MapView> mapView_;
  std::optional<platform::Rect> selectionRect_;
  std::optional<platform::Point> startPoint_;
  std::optional<PointerTracking> tracking_;
  std::vector<platform::LayoutConstraintPtr> placement;
};

}  // namespace pellora
