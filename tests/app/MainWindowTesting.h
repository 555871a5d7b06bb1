#pragma once
// The main window over a model of its own, for the window's tests and pictures: made as the
// program makes it, sized, with files in its item tables and the main queue pumped by the test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../tables/ItemTableTesting.h"
#include "app/MacOSVersion.h"
#include "app/MainWindow.h"
#include "catalogue/FlatFileList.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/map/MapView.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Window.h"
#include "platform/ui/TextLabel.h"
#include "toolkit/bricks/TabWall.h"
#include "views/editors/GPSCoordinateComponent.h"
#include "views/editors/IPTCLocationComponent.h"

namespace pellora::testing {

// Files in three cities, one without any place, and the GPS of each (the map's markers).
inline std::vector<std::shared_ptr<Node>> cityFiles() {
  struct Place {
    const char* name;
    const char* city;
    const char* country;
    const char* latitude;
    const char* longitude;
  };
  const Place places[] = {{"IMG_0101.JPG", "Paris", "France", "48.8584", "2.2945"},
                          {"IMG_0102.JPG", "Lyon", "France", "45.7640", "4.8357"},
                          {"IMG_0103.JPG", "Paris", "France", "48.8606", "2.3376"},
                          {"IMG_0104.HEIC", "Nice", "France", "43.7102", "7.2620"},
                          {"DSC_2001.jpg", "", "", "", ""}};
  std::vector<std::shared_ptr<Node>> files;
  for (const Place& place : places) {
    StoredFile file{place.name, {}, DataAvailabilty::none, DataAvailabilty::none};
    if (*place.city != 0) {
      file.strings = {{"City", place.city},           {"Country", place.country},    {"GPSLatitude#", place.latitude},
                      {"GPSLongitude#", place.longitude}, {"GPSLatitudeRef", "N"}, {"GPSLongitudeRef", "E"}};
      file.gps = DataAvailabilty::complete;
      file.iptc = DataAvailabilty::incomplete;
    }
    files.push_back(storedNode(file));
  }
  return files;
}

struct MainWindowFixture {
  // `before` sets the model's stored state the window starts from.
  // `withEditors` puts the location editors in the parameter column, as the program does.
  explicit MainWindowFixture(platform::Size size = {1400, 900}, std::function<void(DataModel&)> before = {},
                             std::function<OutputEngineViewModel()> readOutput = {}, bool withEditors = false) {
    platform::MapView::setAnimationsEnabled(false);
    model->previewMode->setValue(0);
    model->infoPaneIsCollapsed->setValue(false);
    model->infoPaneHeight->setValue(200);
    if (before) before(*model);
    MainContentViewController::Services services;
    services.dataModel = model;
    services.readOutputProgress = std::move(readOutput);
    services.macOSVersion = &appearance;
    if (withEditors) {
      const auto provider = [model = model] { return model; };
      gpsEditor = std::make_shared<GPSCoordinateComponent>("GPS Location:", "", provider);
      services.gpsCoordinateComponent = gpsEditor;
      const auto iptc = [&](const char* label, const char* key) {
        return std::make_shared<IPTCLocationComponent>("", "", label, key, std::string("computed") + key, provider);
      };
      services.sublocationComponent = iptc("Sub-Location:", "Sub-location");
      services.cityComponent = iptc("City:", "City");
      services.regionComponent = iptc("Province:", "Province-State");
      services.countryComponent = iptc("Country:", "Country");
    }
    mainWindow = MainWindow::makeMainWindow(std::move(services));
    statusLineAsMade = content().statusLine->stringValue();
    resize(size);
  }
  ~MainWindowFixture() { DataCoordinator::shared().queue().cancelAllOperations(); }

  platform::Window& window() { return mainWindow->window(); }
  MainContentViewController& content() { return *mainWindow->mainContentViewController; }

  // As the user would: the shown window's content area takes the size.
  void resize(platform::Size size) {
    platform::WindowHost* host = platform::WindowHost::of(window());
    ASSERT_NE(host, nullptr);
    host->resize(static_cast<int>(size.width), static_cast<int>(size.height));
    ASSERT_EQ(window().contentSize(), size);
    layOut();
  }
  // The pins as the map makes them (each new marker is chosen once, as it appears), the first current.
  void setPins(std::vector<Pin> pins) {
    const bool any = !pins.empty();
    model->hasPins->setValue(any);
    model->pins->setValue(std::move(pins));
    layOut();
    model->currentPinIndex->setValue(any ? 0 : -1);
  }

  // Runs what the main queue holds and lays the window out, until both are done.
  void layOut() {
    for (int round = 0; round < 4; ++round) {
      main->drain();
      window().layoutIfNeeded();
    }
  }
  void list(std::vector<std::shared_ptr<Node>> files) {
    auto flat = std::make_shared<FlatFileList>();
    flat->files = std::move(files);
    content().previewTableUpdater()(flat);
    layOut();
  }
  // The data has arrived and the segment's tab is chosen.
  void showSegment(std::int64_t segment) {
    model->waitingForData->setValue(false);
    model->previewMode->setValue(segment);
    layOut();
  }
  // The wall the tab row shows.
  const Wall* shownWall() {
    const auto* selected = content().overviewTabWall->selectedTabViewItem();
    for (const auto& [wall, item] : content().overviewTabWall->contentWallToTabViewItemDict()) {
      if (item.get() == selected) return wall;
    }
    return nullptr;
  }

  std::shared_ptr<platform::PumpedMainExecutor> main = platform::PumpedMainExecutor::install();
  std::shared_ptr<DataModel> model = freshModel();
  // Calls its listeners at once, so a switched appearance shows in the next picture.
  MacOSVersion appearance{[](double, std::function<void()> work) { work(); }};
  std::shared_ptr<MainWindow> mainWindow;
  std::shared_ptr<GPSCoordinateComponent> gpsEditor;  // with the editors
  // The status line as the window was made, before the main queue first ran (and with it the
  // status timer, which fires whenever it is due at a drain).
  std::string statusLineAsMade;
};

}  // namespace pellora::testing
