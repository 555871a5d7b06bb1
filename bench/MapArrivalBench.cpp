// 2,000 photos with GPS opened in the program's window with its map tab shown (offscreen Qt, the
// real readers and ExifTool): the time from the first file read to the first painted frame that
// shows a file's marker, and the main thread's longest stall (the longest gap between the beats of
// a 1 ms timer) while the markers arrive and while the map is then dragged about with the mouse.
// Each run is a launch in a process of its own; the figures of every run with the load average,
// then their medians. The photos are made once with ExifTool and kept in the temporary folder.
//   map_arrival_bench [RUNS]    (15 by default)
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/AppDelegate.h"
#include "app/MainContentViewController.h"
#include "app/MainWindow.h"
#include "views/map/MapDelegate.h"
#include "filelist/SourceListData.h"
#include "platform/core/BackgroundWork.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "platform/core/UserDefaults.h"
#include "platform/map/MapView.h"
#include "platform/qt/Application.h"
#include "platform/qt/AutomationMap.h"
#include "platform/qt/PeerWidget.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainMenuLoader.h"
#include "readers/DataCoordinator.h"
#include "readers/MapViewDelegateRegistry.h"

namespace fs = std::filesystem;
using namespace pellora;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int photoCount = 2000;
// France, where the photos were taken: clusters and single markers at this scale.
const platform::CoordinateRegion shown{{46.6, 2.5}, {8, 11}};

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  in >> one;
  return one;
}

// Copies of a fixture photo, each given its own place with ExifTool in one run of it: most around
// five cities, the rest anywhere in the country. Made once; a finished set is marked.
fs::path photos() {
  const fs::path folder = fs::temp_directory_path() / ("pellora-map-arrival-" + std::to_string(photoCount));
  if (fs::exists(folder / ".complete")) return folder;
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::mt19937 random(7);
  const platform::LocationCoordinate2D cities[] = {{48.8566, 2.3522}, {45.764, 4.8357}, {43.2965, 5.3698},
                                                   {44.8378, -0.5792}, {48.5734, 7.7521}};
  std::normal_distribution<double> near(0, 0.05);
  std::uniform_real_distribution<double> latitude(43, 50), longitude(-1.5, 7.5);
  std::ofstream arguments(folder / "arguments.txt");
  for (int i = 0; i < photoCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%05d.jpg", i);
    const fs::path path = folder / name;
    fs::copy_file(fs::path(PELLORA_SOURCE_DIR) / "tests/fixtures/location_complete.jpg", path);
    const auto& city = cities[i % 5];
    const platform::LocationCoordinate2D at =
        i % 5 < 3 || i % 2 == 0 ? platform::LocationCoordinate2D{city.latitude + near(random), city.longitude + near(random)}
                                : platform::LocationCoordinate2D{latitude(random), longitude(random)};
    arguments << "-GPSLatitude=" << std::abs(at.latitude) << "\n-GPSLatitudeRef=" << (at.latitude < 0 ? "S" : "N")
              << "\n-GPSLongitude=" << std::abs(at.longitude) << "\n-GPSLongitudeRef=" << (at.longitude < 0 ? "W" : "E")
              << "\n-overwrite_original\n-q\n" << path.string() << "\n-execute\n";
  }
  arguments.close();
  const std::string exiftool = (platform::resourcesDirectory() / "exiftool" / "exiftool").string();
  auto run = platform::Process::launch({exiftool, {"-@", (folder / "arguments.txt").string()}, {}, {}, false,
                                        platform::Process::Output::discard});
  if (!run || run->waitUntilExit() != 0) {
    std::fprintf(stderr, "map_arrival_bench: ExifTool could not place the photos in %s\n", folder.c_str());
    std::exit(1);
  }
  fs::remove(folder / "arguments.txt");
  std::ofstream(folder / ".complete");
  return folder;
}

// The map's marker sink, noting when the readers hand over their first file.
class FirstReadWatch : public MapMarkerSink {
 public:
  explicit FirstReadWatch(std::shared_ptr<MapMarkerSink> map) : map_(std::move(map)) {}
  void addMarker(const std::shared_ptr<Node>& node) override {
    std::call_once(once_, [this] { firstRead_ = Clock::now(); });
    map_->addMarker(node);
  }
  void removeMarker(const std::shared_ptr<Node>& node) override { map_->removeMarker(node); }
  void removeMarkers(std::vector<std::shared_ptr<Node>> nodes) override { map_->removeMarkers(std::move(nodes)); }
  void removeAllMediaFileMarkers() override { map_->removeAllMediaFileMarkers(); }
  Clock::time_point firstRead() {
    std::call_once(once_, [this] { firstRead_ = Clock::now(); });
    return firstRead_;
  }

 private:
  const std::shared_ptr<MapMarkerSink> map_;
  std::once_flag once_;
  Clock::time_point firstRead_;
};

// A beat every millisecond on the main thread; a gap between beats is the main thread away from
// its loop. Each beat also notes the thread's processor time, so that a gap can be told apart into
// the work done and the time the thread waited for a processor (on a loaded machine).
class Heartbeat {
 public:
  struct Gap {
    double wallMs = 0, workMs = 0;
  };

  Heartbeat() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
    beat();
    timer_.start(1);
  }
  // The gaps over `least` ms that ended in [from, to], to standard error.
  void listGaps(Clock::time_point from, Clock::time_point to, double least) const {
    for (std::size_t i = 1; i < beats_.size(); ++i) {
      const Gap gap = gapBefore(i);
      if (beats_[i].wall >= from && beats_[i].wall <= to && gap.wallMs > least) {
        std::fprintf(stderr, "gap of %.1f ms (%.1f ms of work) ending %.1f ms in (monotonic clock %.6f s)\n", gap.wallMs,
                     gap.workMs, milliseconds(beats_[i].wall - from),
                     std::chrono::duration<double>(beats_[i].wall.time_since_epoch()).count());
      }
    }
  }
  // The longest gap and the most work between two beats, of the beats in [from, to].
  Gap longest(Clock::time_point from, Clock::time_point to) const {
    Gap most;
    for (std::size_t i = 1; i < beats_.size(); ++i) {
      if (beats_[i].wall < from || beats_[i].wall > to) continue;
      const Gap gap = gapBefore(i);
      most.wallMs = std::max(most.wallMs, gap.wallMs);
      most.workMs = std::max(most.workMs, gap.workMs);
    }
    return most;
  }

 private:
  struct Beat {
    Clock::time_point wall;
    double cpuMs;
  };
  void beat() {
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    beats_.push_back({Clock::now(), static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6});
  }
  Gap gapBefore(std::size_t i) const {
    return {milliseconds(beats_[i].wall - beats_[i - 1].wall), beats_[i].cpuMs - beats_[i - 1].cpuMs};
  }

  QTimer timer_;
  std::vector<Beat> beats_;
};

// Notes the end of each paint of the map's widget and whether a file's marker lay in sight then.
class PaintWatch : public QObject {
 public:
  PaintWatch(MapDelegate& delegate) : delegate_(delegate) {}
  std::optional<Clock::time_point> firstMarkerShown, allMarkersShown;
  int frames = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || painting_ || watched != platform::PeerWidget::of(*delegate_.mapView)) {
      return false;
    }
    painting_ = true;
    watched->event(event);  // painted here, so that the time taken counts
    painting_ = false;
    ++frames;
    const auto now = Clock::now();
    if (!firstMarkerShown && markerInSight()) firstMarkerShown = now;
    if (!allMarkersShown && delegate_.markers().size() == photoCount) allMarkersShown = now;
    return true;
  }

 private:
  bool markerInSight() const {
    const platform::CoordinateRegion region = delegate_.mapView->region();
    return std::any_of(delegate_.markers().begin(), delegate_.markers().end(), [&](const Marker& marker) {
      if (!marker.pointAnnotation) return false;
      const auto at = marker.pointAnnotation->coordinate();
      return std::abs(at.latitude - region.center.latitude) < region.span.latitudeDelta / 2 &&
             std::abs(at.longitude - region.center.longitude) < region.span.longitudeDelta / 2;
    });
  }

  MapDelegate& delegate_;
  bool painting_ = false;
};

template <class Condition>
void turnUntil(Condition condition, const char* what) {
  const auto limit = Clock::now() + std::chrono::minutes(5);
  while (!condition()) {
    if (Clock::now() > limit) {
      std::fprintf(stderr, "map_arrival_bench: %s did not happen\n", what);
      std::exit(1);
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
}

void turnFor(Clock::duration duration) {
  const auto until = Clock::now() + duration;
  while (Clock::now() < until) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// A press in the middle of the map, a drag of 12 points every 16 ms (a hand at 60 frames a second)
// right, down, left and up again, and the release; the main loop runs meanwhile.
void dragTheMapAbout(const platform::PeerWidget& mapPeer, const platform::MapView& map) {
  const auto [target, start] = platform::widgetOverCoordinate(mapPeer, map, map.centerCoordinate());
  if (target == nullptr) {
    std::fprintf(stderr, "map_arrival_bench: no map to drag\n");
    std::exit(1);
  }
  const auto send = [&, target = target](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, {});
    QApplication::sendEvent(target, &event);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  const QPointF steps[] = {{12, 0}, {0, 12}, {-12, 0}, {0, -12}};
  QPointF at = start;
  for (const QPointF step : steps) {
    for (int i = 0; i < 25; ++i) {
      at += step;
      send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
      turnFor(std::chrono::milliseconds(16));
    }
  }
  send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

int runOnce(const fs::path& folder, int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::unsetenv("PELLORA_APPEARANCE");
  const fs::path settings = bench::useOwnDefaults("pellora-map-arrival-settings");
  QApplication app(argc, argv);
  platform::installQtPlatform();
  platform::UserDefaults::standard().set("previewMode", std::int64_t{1});  // the map tab, as left last time

  double firstMarkers = 0;
  Heartbeat::Gap arrivalStall, panStall;
  int panFrames = 0;
  {
    bench::ReadsHeld held;  // until the window and the watch on the map are ready
    platform::Application& application = platform::Application::shared();
    application.setMainMenu(platform::MainMenuLoader::loadFile(platform::resourcesDirectory() / "MainMenu.json", "Pellora",
                                                               platform::ActionRouter::shared()));
    auto delegate = std::make_unique<AppDelegate>();
    application.setDelegate(delegate.get());
    application.finishLaunching({folder.string()});
    QCoreApplication::processEvents();
    platform::WindowHost* host = platform::WindowHost::of(delegate->mainWindow->window());
    const int bars = host->height() - static_cast<int>(delegate->mainWindow->window().contentSize().height);
    host->resize(1400, 900 + bars);
    QCoreApplication::processEvents();
    const auto content = delegate->mainWindow->mainContentViewController;
    platform::MapView& map = *content->mapView;
    map.setRegion(shown, false);
    const auto watch = std::make_shared<FirstReadWatch>(MapViewDelegateRegistry::current());
    MapViewDelegateRegistry::install(watch);
    PaintWatch paints(*content->mapDelegate);
    app.installEventFilter(&paints);
    Heartbeat heartbeat;

    const auto released = Clock::now();
    held.release();
    turnUntil([&] { return paints.firstMarkerShown.has_value(); }, "the first marker");
    turnUntil([&] { return paints.allMarkersShown.has_value(); }, "every marker");
    firstMarkers = milliseconds(*paints.firstMarkerShown - watch->firstRead());
    arrivalStall = heartbeat.longest(watch->firstRead(), *paints.allMarkersShown);
    std::fprintf(stderr, "first read %.1f ms in, first marker shown %.1f ms in, all %.1f ms in, %d frames of the map\n",
                 milliseconds(watch->firstRead() - released), milliseconds(*paints.firstMarkerShown - released),
                 milliseconds(*paints.allMarkersShown - released), paints.frames);
    heartbeat.listGaps(watch->firstRead(), *paints.allMarkersShown, 40);

    // The reads done and the window at rest, the map is dragged about.
    turnUntil([] { return DataCoordinator::shared().queue().operationCount() == 0; }, "the end of the reads");
    turnFor(std::chrono::milliseconds(500));
    const platform::PeerWidget* mapPeer = platform::PeerWidget::of(map);
    const int framesBefore = paints.frames;
    const auto panStart = Clock::now();
    dragTheMapAbout(*mapPeer, map);
    turnFor(std::chrono::milliseconds(100));
    panStall = heartbeat.longest(panStart, Clock::now());
    heartbeat.listGaps(panStart, Clock::now(), 40);
    panFrames = paints.frames - framesBefore;

    app.removeEventFilter(&paints);
    MapViewDelegateRegistry::install(nullptr);
    host->hide();
    delegate.reset();
    application.reset();
    QCoreApplication::processEvents();
  }
  DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
  platform::waitForBackgroundWorkToEnd(std::chrono::seconds(10));
  fs::remove_all(settings);
  std::printf("figures: %.1f %.1f %.1f %.1f %.1f %d\n", firstMarkers, arrivalStall.wallMs, panStall.wallMs,
              arrivalStall.workMs, panStall.workMs, panFrames);
  std::fflush(stdout);
  std::_Exit(0);  // the figures are out; tearing the rest of the program down is not measured
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--run") return runOnce(argv[2], argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const fs::path folder = photos();
  // first markers; longest stall arriving and panning; most work in one turn arriving and panning
  std::vector<double> figuresOf[5], loads;
  std::printf("%d photos with GPS in %s\n", photoCount, folder.c_str());
  for (int run = 0; run < runs; ++run) {
    const std::string load = loadAverage();
    auto child = platform::Process::launch({"/proc/self/exe", {"--run", folder.string()}, {}, {}, false,
                                            platform::Process::Output::pipe});
    // The program's own lines come first.
    const std::string output = child ? child->readOutputToEnd() : "";
    const auto at = output.rfind("figures: ");
    std::istringstream figures(at == std::string::npos ? "" : output.substr(at + 9));
    double f[5] = {};
    int frames = 0;
    if (!child || child->waitUntilExit() != 0 || !(figures >> f[0] >> f[1] >> f[2] >> f[3] >> f[4] >> frames)) {
      std::fprintf(stderr, "map_arrival_bench: run %d failed\n", run + 1);
      return 1;
    }
    for (int i = 0; i < 5; ++i) figuresOf[i].push_back(f[i]);
    loads.push_back(std::stod(load));
    std::printf("run %2d (load %s): first markers %.0f ms after the first read; longest stall %.1f ms while they "
                "arrive (%.1f ms of work), %.1f ms while panning (%.1f ms of work, %d frames)\n",
                run + 1, load.c_str(), f[0], f[1], f[3], f[2], f[4], frames);
    std::fflush(stdout);
  }
  std::printf("median of %d runs (load %.2f, from %.2f to %.2f): first_markers=%.0f ms arrival_stall=%.1f ms "
              "(work %.1f ms) pan_stall=%.1f ms (work %.1f ms)\n",
              runs, median(loads), loads.front(), loads.back(), median(figuresOf[0]), median(figuresOf[1]),
              median(figuresOf[3]), median(figuresOf[2]), median(figuresOf[4]));
  std::printf("goal: first markers within 2000 ms, no stall over 50 ms\n");
  return 0;
}
