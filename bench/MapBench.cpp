// One frame of the map with 10,000 annotations, clustered and painted, at world and at city
// scale, beside a frame of the base map alone at the same region. Each annotated frame
// reclusters (the scale moves a hair between frames). The last line prints the larger ratio.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "MapPainting.h"
#include "platform/map/BaseMapData.h"
#include "platform/map/MapView.h"
#include "platform/qt/Application.h"

using namespace pellora::platform;

namespace {
constexpr int annotationCount = 10000;
constexpr int frames = 30;

class Delegate : public MapViewDelegate {
 public:
  std::shared_ptr<AnnotationView> viewForAnnotation(MapView& map, const std::shared_ptr<Annotation>& annotation) override {
    const bool cluster = dynamic_cast<ClusterAnnotation*>(annotation.get()) != nullptr;
    const char* identifier = cluster ? "MediaCluster" : "MediaMarker";
    auto view = std::dynamic_pointer_cast<MarkerAnnotationView>(map.dequeueReusableAnnotationView(identifier));
    if (!view) view = std::make_shared<MarkerAnnotationView>(annotation, identifier);
    view->setAnnotation(annotation);
    view->setGlyphSymbolName(cluster ? "photo.stack" : "photo");
    view->setMarkerTintColor(Color{0.5, 0.5, 0.5, 1});
    if (!cluster) view->setClusteringIdentifier("MediaCluster");
    return view;
  }
};

// Milliseconds to recluster at the region, the median of `frames` runs.
double clusterMilliseconds(MapView& map, const CoordinateRegion& region) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    CoordinateRegion shown = region;
    shown.span.latitudeDelta *= 1 + 1e-6 * (i % 2);
    shown.span.longitudeDelta *= 1 + 1e-6 * (i % 2);
    map.setRegion(shown, false);
    const auto start = std::chrono::steady_clock::now();
    map.selectedAnnotations();  // any query brings the clusters up to date
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Markers whose tip lies in the view.
int markersInView(MapView& map) {
  int count = 0;
  for (const auto& annotation : map.annotations()) {
    if (map.viewForAnnotation(*annotation) == nullptr) continue;
    const Point tip = map.convertCoordinateToPoint(annotation->coordinate(), &map);
    count += map.bounds().contains(tip) ? 1 : 0;
  }
  return count;
}

// Milliseconds per frame, the median of `frames` paints into one image.
double frameMilliseconds(MapView& map, const CoordinateRegion& region, bool recluster) {
  QImage image = pellora::bench::imageFor(map);
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    CoordinateRegion shown = region;
    if (recluster) {
      shown.span.latitudeDelta *= 1 + 1e-6 * (i % 2);
      shown.span.longitudeDelta *= 1 + 1e-6 * (i % 2);
    }
    map.setRegion(shown, false);
    const auto start = std::chrono::steady_clock::now();
    pellora::bench::paintMap(map, image);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  installQtPlatform();
  MapView::setAnimationsEnabled(false);

  Delegate delegate;
  auto annotated = std::make_shared<MapView>(Rect(0, 0, 1200, 800));
  annotated->setDelegate(&delegate);
  std::mt19937 random(42);
  std::uniform_real_distribution<double> latitude(-55, 70), longitude(-180, 180), jitter(-0.05, 0.05);
  std::vector<std::shared_ptr<Annotation>> annotations;
  for (int i = 0; i < annotationCount; ++i) {
    LocationCoordinate2D at = i % 3 == 0 ? LocationCoordinate2D{48.8566 + jitter(random), 2.3522 + jitter(random)}
                                         : LocationCoordinate2D{latitude(random), longitude(random)};
    annotations.push_back(std::make_shared<PointAnnotation>(at, "IMG_" + std::to_string(i) + ".JPG"));
  }
  annotated->addAnnotations(annotations);
  auto base = std::make_shared<MapView>(Rect(0, 0, 1200, 800));
  // Frames are timed with every level read (the first ones draw with what has been).
  for (const MapDetail detail : {MapDetail::coarse, MapDetail::medium, MapDetail::fine}) baseMapData(detail);

  struct Scale {
    const char* name;
    CoordinateRegion region;
  };
  const Scale scales[] = {{"world", {{20, 0}, {120, 300}}}, {"city", {{48.8566, 2.3522}, {0.08, 0.12}}}};
  double worst = 0;
  for (const Scale& scale : scales) {
    const double baseMs = frameMilliseconds(*base, scale.region, false);
    const double clusterMs = clusterMilliseconds(*annotated, scale.region);
    const double annotatedMs = frameMilliseconds(*annotated, scale.region, true);
    const std::size_t clusters = annotated->annotations().size() - annotations.size();
    std::printf("%s: base map %.2f ms; with %d annotations %.2f ms (clustering %.2f ms; %zu clusters, %d markers in "
                "view); ratio %.2f\n",
                scale.name, baseMs, annotationCount, annotatedMs, clusterMs, clusters, markersInView(*annotated),
                annotatedMs / baseMs);
    worst = std::max(worst, annotatedMs / baseMs);
  }
  std::printf("ratio=%.2f\n", worst);
  return 0;
}
