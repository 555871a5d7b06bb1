#pragma once
// An offline world map in Web Mercator, a view of the tree drawn through the drawing context:
// land, borders and coasts at the detail the scale needs, a graticule, places, a scale bar and
// the data credit, and markers for annotations, gathered into clusters where they crowd.
//
// The region is the model: setting it changes what every query answers at once; an animated
// change only eases what is drawn. Clusters and views are brought up to date lazily, before any
// query and before drawing, so the map answers synchronously and deterministically.
// Main thread only.
#include <chrono>
#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/map/Annotation.h"
#include "platform/map/AnnotationClusterer.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/MapCamera.h"
#include "platform/map/MapDecorations.h"
#include "platform/map/MapPalette.h"
#include "platform/map/MapPlace.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/ui/View.h"

namespace pellora::platform {

class RepeatingTimer;

class MapView : public View {
 public:
  explicit MapView(const Rect& frame = Rect());
  ~MapView() override;
  std::string_view className() const override { return "MKMapView"; }

  MapViewDelegate* delegate() const { return delegate_; }
  // Views made before are dropped; the new delegate is asked again.
  void setDelegate(MapViewDelegate* delegate);

  // The region shown; at least the requested region along one axis.
  CoordinateRegion region() const;
  // Ignored, with nothing changed, for an invalid region (see MapCamera::setRegion).
  void setRegion(const CoordinateRegion& region, bool animated);
  // The last region asked for through setRegion, as clamped; none before the first.
  std::optional<CoordinateRegion> lastRequestedRegion() const { return lastRequested_; }
  LocationCoordinate2D centerCoordinate() const;
  void setCenterCoordinate(const LocationCoordinate2D& center, bool animated);
  // Shows the annotations whole, with room for a selected marker above each place and a title
  // below it, as near as the spans allow but no nearer than 0.01 degrees; they stay so when the
  // view changes size, until the region is changed otherwise. Not a region request.
  void showAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations, bool animated);
  // What controls laid over the map cover at its corners: annotations shown whole are kept below
  // the top left one, as below the data credit; the scale bar and the credit keep off them.
  void setCovers(const MapCovers& covers);
  // Where the data credit and the scale bar lie now, in the view's coordinates.
  std::vector<Rect> furnitureFrames() const;
  // How often the region has been changed (set, centred, zoomed or shown), by the program or the user.
  std::uint64_t regionChangeCount() const { return regionChanges_; }
  // Between coordinates and points of another view of the tree (null: the window's content).
  Point convertCoordinateToPoint(const LocationCoordinate2D& coordinate, const View* toView) const;
  LocationCoordinate2D convertPointToCoordinate(Point point, const View* fromView) const;
  // Off: animated changes are drawn at once (tests, benchmarks).
  static void setAnimationsEnabled(bool enabled);
  static bool animationsEnabled();

  // Annotations. Adding one that is already on the map does nothing.
  void addAnnotation(const std::shared_ptr<Annotation>& annotation);
  void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
  void removeAnnotation(const std::shared_ptr<Annotation>& annotation);
  void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
  // The added annotations in the order they were added, then the current clusters.
  std::vector<std::shared_ptr<Annotation>> annotations() const;
  // The current clusters alone, in that order.
  const std::vector<std::shared_ptr<ClusterAnnotation>>& clusterAnnotations() const;
  // The view of a standalone annotation or a cluster; null for a cluster's member.
  AnnotationView* viewForAnnotation(const Annotation& annotation) const;
  // A view put aside under this reuse identifier, or null.
  std::shared_ptr<AnnotationView> dequeueReusableAnnotationView(const std::string& identifier);
  // The cluster an annotation is a member of now, or null.
  std::shared_ptr<ClusterAnnotation> clusterContaining(const Annotation& annotation) const;
  // The same without looking for its owner among the clusters: one look-up, for counting members.
  const ClusterAnnotation* clusterHolding(const Annotation& annotation) const;

  // Single selection: at most one annotation.
  std::vector<std::shared_ptr<Annotation>> selectedAnnotations() const;
  // Selects the first of the list (none: deselects).
  void setSelectedAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
  void selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated);
  void deselectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated);

  // The base map, in the light or dark palette as the current appearance is.
  // Places for orientation, any order; kept largest first.
  void setPlaces(std::vector<MapPlace> places);
  const std::vector<MapPlace>& places() const { return places_; }

  void draw(const Rect& dirtyRect) override;
  void mouseDown(const Event& event) override;
  void mouseDragged(const Event& event) override;
  void mouseUp(const Event& event) override;
  void rightMouseDown(const Event& event) override;
  void scrollWheel(const Event& event) override;
  void magnify(const Event& event) override;

  // Kept up to date by point annotations on this map.
  void annotationDidChange(const Annotation& annotation, bool moved);
  // The frame of an annotation view on this map, in the map's coordinates.
  Rect frameOfView(const AnnotationView& view) const;
  void annotationViewDidChange() { setNeedsDisplay(true); }

 private:
  struct Entry {
    std::shared_ptr<Annotation> annotation;
    std::shared_ptr<AnnotationView> view;
    const std::string* clusteringIdentifier = nullptr;  // one of clusteringIdentifiers_; null: never clusters
    ClusterAnnotation* cluster = nullptr;               // holding it since the last clustering
    LocationCoordinate2D coordinate;                    // as last projected
    std::optional<mercator::WorldPoint> world;          // projected once; none for an invalid coordinate
    bool asked = false;                                 // the delegate has been asked for a view
    bool projected = false;
  };
  struct Animation {
    mercator::WorldPoint fromCenter;
    double fromScale = 1;
    std::chrono::steady_clock::time_point start;
  };

  struct WorldArea {
    bool everything = true;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;  // world units, x unwrapped near the view
    bool holds(const WorldArea& other) const;
  };

  void syncSize() const;
  WorldArea clusterArea() const;
  void ensureClusters() const;
  void prepare(Entry& entry) const;
  void obtainView(Entry& entry) const;
  std::shared_ptr<AnnotationView> makeView(const std::shared_ptr<Annotation>& annotation) const;
  void putAside(std::shared_ptr<AnnotationView> view) const;
  void dropAllViews();
  AnnotationView* viewOf(const Annotation* annotation) const;
  bool isOnMap(const Annotation* annotation) const;
  void cameraWillChange(bool animated);
  MapCamera displayedCamera() const;
  void rebuildIndex();
  bool deliver(const Event& event);
  void zoomAround(const Event& event, double factor);
  struct PlacedView {
    enum class Layer { clustering, cluster, apart, selected };  // apart: never clusters (pins)
    const AnnotationView* view;
    Point tip;  // in the map's coordinates
    Layer layer;
  };
  std::vector<PlacedView> placedViews(const MapCamera& camera) const;
  void drawAnnotationViews(const std::vector<PlacedView>& placed, AnnotationDrawing& drawing) const;

  MapViewDelegate* delegate_ = nullptr;
  mutable MapCamera camera_;
  std::optional<CoordinateRegion> lastRequested_;
  std::uint64_t regionChanges_ = 0;
  MapCovers covers_;
  // The room kept around annotations shown whole.
  MapCamera::Room shownRoom() const;
  // What showAnnotations shows, fitted again at each new size until the region changes otherwise.
  mutable std::vector<mercator::WorldPoint> shownPoints_;
  mutable std::optional<Animation> animation_;  // ends when drawn past its time
  std::shared_ptr<RepeatingTimer> animationTimer_;
  std::vector<MapPlace> places_;  // largest first

  mutable std::vector<Entry> entries_;  // insertion order
  std::unordered_map<const Annotation*, std::size_t> index_;
  mutable std::set<std::string> clusteringIdentifiers_;  // one copy of each, for the entries to point to
  mutable AnnotationClusterer clusterer_;
  // A clustering's candidates and their entries, kept to spare the next one's allocations; the
  // candidates' pointers hold only while the clustering runs.
  mutable std::vector<AnnotationClusterer::Candidate> candidates_;
  mutable std::vector<std::size_t> candidateEntries_;
  mutable std::unordered_map<const Annotation*, std::shared_ptr<AnnotationView>> clusterViews_;
  mutable std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>> reusePool_;
  mutable bool clustersDirty_ = true;
  mutable double clusteredScale_ = 0;
  mutable WorldArea clusteredArea_;
  mutable bool updating_ = false;
  bool awaitingMapData_ = false;  // drawn coarser than its scale needs; redrawn once the level is read
  mutable std::shared_ptr<Annotation> selected_;  // a cluster that breaks up leaves it lazily
};

}  // namespace pellora::platform
