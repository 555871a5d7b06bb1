// The work over the whole selection that one file's event brings, with every file selected: the
// info pane (the Location rows) and the five location editors over the selection, and the map's
// question whether the file is selected. Two kinds of event, each for every selected file in turn:
// - read: a file still being read arrives (values stored, its source signalled);
// - write: a file is written (its values dropped, the selection set again as the writes ask),
//   then read again.
// - write while read: a file is written while the selection's files are still being read (none of
//   them read yet), then read again; the first half of the files in turn, so that at least half of
//   the selection waits throughout.
// N files selected and N events, at 1,000 and 10,000 files; the cost per event (the main thread's
// working time, waits left out) should not grow with the selection (other sizes: selection_bench
// SMALL LARGE); medians of three rounds, with the main thread's time to select all files once they
// are read. Last line: ratio=<cost per event at 10,000 / at 1,000, the largest of the three kinds>.
#include <QApplication>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "catalogue/DescriptiveTagSpace.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "location/DataModel.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/qt/Application.h"
#include "platform/ui/Window.h"
#include "views/editors/GPSCoordinateComponent.h"
#include "views/editors/IPTCLocationComponent.h"
#include "views/infopane/InfoPaneController.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
struct PerEvent {
  double read;
  double write;
  double writeWhileRead;
  double select;  // one selection of all N files, every file read, with what follows it
};

std::string pathOf(int files, int i) {
  return "/nonexistent-pellora-selection-bench/" + std::to_string(files) + "/IMG_" + std::to_string(i) + ".jpg";
}

// The extract script's values of file i, stored as its read does, and the source marked read.
void storeRead(const std::string& path, int i) {
  auto& storage = MetadataStorage::shared();
  const auto store = [&](const char* key, const std::string& value) {
    storage.storeString(path, MetadataSource::exifTool, key, value);
  };
  store("City", "City " + std::to_string(i % 97));
  store("Sub-location", "Street " + std::to_string(i));
  store("Province-State", "Region " + std::to_string(i % 13));
  store("Country", "Country " + std::to_string(i % 7));
  store("GPSLatitude#", std::to_string(10 + i * 1e-4));
  store("GPSLongitude#", std::to_string(20 + i * 1e-4));
  storage.storeValue(path, MetadataSource::exifTool, "GPSDataAvailable", 1);
  storage.storeBoolValue(path, MetadataSource::exifTool, "retrieved", true);
}

// Everything that shows the selection, in a window.
struct Views {
  explicit Views(const std::shared_ptr<DataModel>& model) {
    model->infoPaneCategory->setValue(static_cast<std::int64_t>(DescriptiveTagSpace::IPTC));
    pane = NiblessViewController::make<InfoPaneController>(
        model, [](std::weak_ptr<const void>, std::function<void(bool)> listener) { listener(false); });
    window = std::make_unique<Window>(Size{560, 900});
    window->setContentViewController(pane);
    window->layoutIfNeeded();
    const auto provider = [model] { return model; };
    gps = std::make_shared<GPSCoordinateComponent>("GPS Location:", "", provider);
    gps->buildStaticFragment();
    gps->configureListeners();
    for (const auto& [key, proposed] : std::vector<std::pair<const char*, const char*>>{
             {"Sub-location", "computedSublocation"},
             {"City", "computedCity"},
             {"Province-State", "GeolocationRegion"},
             {"Country", "GeolocationCountry"}}) {
      auto editor = std::make_shared<IPTCLocationComponent>("", "", key, key, proposed, provider);
      editor->buildStaticFragment();
      editor->configureListeners();
      editors.push_back(editor);
    }
  }
  std::shared_ptr<InfoPaneController> pane;
  std::unique_ptr<Window> window;
  std::shared_ptr<GPSCoordinateComponent> gps;
  std::vector<std::shared_ptr<IPTCLocationComponent>> editors;
};

// The main thread's working time for the work, waits left out: the work a delayed step does
// counts, the delay does not.
template <class Work>
double mainThreadSeconds(Work&& work) {
  const auto now = [] {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
  };
  const double start = now();
  work();
  return now() - start;
}

// Runs the main queue until what is queued now, delayed work included, has run.
void settle(PumpedMainExecutor& main) {
  bool done = false;
  MainQueue::asyncAfter(0.3, [&] { done = true; });
  if (!main.runUntil([&] { return done; }, 60)) bench::fail("the main queue did not settle");
}

// N files, none of them read, all selected and shown; the events bring the values.
struct Selected {
  Selected(PumpedMainExecutor& main, int files) : main(main), model(std::make_shared<DataModel>()), views(model) {
    for (int i = 0; i < files; ++i) nodes.push_back(FileNode::make("IMG_" + std::to_string(i) + ".jpg", pathOf(files, i), ""));
    model->selectedNodes->setValue(nodes);
    views.window->layoutIfNeeded();
    settle(main);
  }
  ~Selected() {
    for (const auto& node : nodes) MetadataStorage::shared().removeAllValues(node->absolutePath);
  }
  // File i's read arrives.
  void read(int i) {
    Node& node = *nodes[i];
    storeRead(node.absolutePath, i);
    node.signalDataIsNowReady(MetadataSource::exifTool);
    main.drain();
    found += model->isSelected(node) ? 1 : 0;  // the map colours the file's marker
    views.window->layoutIfNeeded();
  }
  // File i is written, then read again.
  void write(int i) {
    MetadataStorage::shared().removeAllValues(nodes[i]->absolutePath);
    model->reassignSelectionSoon();
    read(i);
  }
  // The main thread's time per event for `count` events, settled after the last.
  template <class Event>
  double perEvent(int count, Event&& event) {
    return mainThreadSeconds([&] {
             for (int i = 0; i < count; ++i) event(i);
             settle(main);
           }) /
           count;
  }

  PumpedMainExecutor& main;
  std::shared_ptr<DataModel> model;
  Views views;
  std::vector<std::shared_ptr<Node>> nodes;
  std::size_t found = 0;  // the events whose file was found selected
};

PerEvent run(PumpedMainExecutor& main, int files) {
  PerEvent result{};
  {
    Selected selected(main, files);
    result.read = selected.perEvent(files, [&](int i) { selected.read(i); });
    result.select = mainThreadSeconds([&] {
      selected.model->selectedNodes->setValue({});
      selected.model->selectedNodes->setValue(selected.nodes);
      selected.views.window->layoutIfNeeded();
      settle(main);
    });
    result.write = selected.perEvent(files, [&](int i) { selected.write(i); });
    if (selected.found != 2 * static_cast<std::size_t>(files)) bench::fail("a selected file was not found selected");
  }
  Selected unread(main, files);
  result.writeWhileRead = unread.perEvent(files / 2, [&](int i) { unread.write(i); });
  if (unread.found != static_cast<std::size_t>(files / 2)) bench::fail("a selected file was not found selected");
  return result;
}
}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bench::useOwnDefaults("pellora-selection");
  QApplication app(argc, argv);
  installQtPlatform();
  auto main = PumpedMainExecutor::install();
  bench::ReadsHeld held;  // the reads the nodes queue stay queued: the events bring the values

  // The two sizes may be given: selection_bench [small large].
  const int smallCount = argc > 2 ? std::atoi(argv[1]) : 1000;
  const int largeCount = argc > 2 ? std::atoi(argv[2]) : 10000;
  run(*main, 300);  // warm-up
  // Medians of three rounds.
  const auto median = [&](int files) {
    std::vector<PerEvent> rounds;
    for (int round = 0; round < 3; ++round) rounds.push_back(run(*main, files));
    const auto middle = [&](double PerEvent::*field) {
      std::vector<double> values;
      for (const auto& round : rounds) values.push_back(round.*field);
      std::sort(values.begin(), values.end());
      return values[1];
    };
    return PerEvent{middle(&PerEvent::read), middle(&PerEvent::write), middle(&PerEvent::writeWhileRead),
                    middle(&PerEvent::select)};
  };
  const PerEvent small = median(smallCount);
  const PerEvent large = median(largeCount);
  for (const auto& [files, result] : {std::pair{smallCount, small}, std::pair{largeCount, large}}) {
    std::printf(
        "%d files selected: %.3f ms per read, %.3f ms per write, %.3f ms per write while read; selecting them all "
        "%.0f ms\n",
        files, result.read * 1e3, result.write * 1e3, result.writeWhileRead * 1e3, result.select * 1e3);
  }
  std::printf("ratio=%.2f\n", std::max({large.read / small.read, large.write / small.write,
                                        large.writeWhileRead / small.writeWhileRead}));
}
