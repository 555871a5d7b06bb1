// 10,000 file markers put on the map through the readers' marker sink from a worker thread, until
// the first painted frame that shows them, beside the same 10,000 annotations added straight to a
// map view and painted, in the same run, after a warm-up round of each (first-use set-up, as of the
// coordinate parsing, is not what is measured). The median of several rounds of each; the last line
// prints the ratio of the two.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "MapPainting.h"
#include "views/map/MapDelegate.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "location/DataModel.h"
#include "platform/qt/Application.h"
#include "readers/MapViewDelegateRegistry.h"

using namespace pellora;
using platform::LocationCoordinate2D;

namespace {
constexpr int markerCount = 10000;
constexpr int rounds = 9;
const platform::CoordinateRegion shown{{48.8566, 2.3522}, {0.08, 0.12}};  // city scale

std::shared_ptr<platform::MapView> makeMap() {
  auto map = std::make_shared<platform::MapView>(platform::Rect(0, 0, 1200, 800));
  map->setRegion(shown, false);
  return map;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Through the sink: a worker adds every node; the main thread turns until all are markers, then paints.
double throughTheSink(const std::vector<std::shared_ptr<Node>>& nodes, const std::shared_ptr<DataModel>& model) {
  auto map = makeMap();
  auto delegate = MapDelegate::makeInstalled(map, model, nullptr);
  QImage image = bench::imageFor(*map);
  const auto start = std::chrono::steady_clock::now();
  std::thread worker([&nodes] {
    const auto sink = MapViewDelegateRegistry::current();
    for (const auto& node : nodes) sink->addMarker(node);
  });
  while (delegate->markers().size() < nodes.size()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  bench::paintMap(*map, image);
  const double taken = millisecondsSince(start);
  worker.join();
  MapViewDelegateRegistry::install(nullptr);
  return taken;
}

// Straight: the same annotations added to the map view on the main thread, then painted.
double straight(const std::vector<std::shared_ptr<Node>>& nodes, const std::vector<LocationCoordinate2D>& at,
                const std::shared_ptr<DataModel>& model) {
  auto map = makeMap();
  auto delegate = std::make_shared<MapDelegate>(map, model);  // the same marker views
  QImage image = bench::imageFor(*map);
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < nodes.size(); ++i) map->addAnnotation(std::make_shared<MediaFileMapAnnotation>(nodes[i], at[i]));
  bench::paintMap(*map, image);
  return millisecondsSince(start);
}
}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  platform::installQtPlatform();
  platform::MapView::setAnimationsEnabled(false);
  bench::ReadsHeld held;  // the reads the new nodes queue would add the markers themselves

  // Files around Paris and over the world, with their GPS values as the extract script stores them.
  std::mt19937 random(42);
  std::uniform_real_distribution<double> latitude(-55, 70), longitude(-180, 180), jitter(-0.05, 0.05);
  std::vector<std::shared_ptr<Node>> nodes;
  std::vector<LocationCoordinate2D> at;
  auto& storage = MetadataStorage::shared();
  for (int i = 0; i < markerCount; ++i) {
    const LocationCoordinate2D c = i % 3 == 0 ? LocationCoordinate2D{48.8566 + jitter(random), 2.3522 + jitter(random)}
                                              : LocationCoordinate2D{latitude(random), longitude(random)};
    const std::string name = "IMG_" + std::to_string(i) + ".JPG";
    const std::string path = "/bench/markers/" + name;
    storage.storeString(path, MetadataSource::exifTool, "GPSLatitude#", std::to_string(std::fabs(c.latitude)));
    storage.storeString(path, MetadataSource::exifTool, "GPSLongitude#", std::to_string(std::fabs(c.longitude)));
    storage.storeString(path, MetadataSource::exifTool, "GPSLatitudeRef", c.latitude < 0 ? "S" : "N");
    storage.storeString(path, MetadataSource::exifTool, "GPSLongitudeRef", c.longitude < 0 ? "W" : "E");
    nodes.push_back(Node::make(name, path, name));
    at.push_back(c);
  }
  const auto model = std::make_shared<DataModel>();

  throughTheSink(nodes, model);  // warm-up
  straight(nodes, at, model);
  std::vector<double> sinkTimes, straightTimes;
  for (int round = 0; round < rounds; ++round) {
    sinkTimes.push_back(throughTheSink(nodes, model));
    straightTimes.push_back(straight(nodes, at, model));
  }
  const double sinkMs = median(sinkTimes), straightMs = median(straightTimes);
  std::printf("%d markers through the sink from a worker until painted: %.1f ms; added straight and painted: %.1f ms\n",
              markerCount, sinkMs, straightMs);
  std::printf("ratio=%.2f\n", sinkMs / straightMs);
  return 0;
}
