// Pins dropped one after the other while reverse geocoding is slow, its answers held and let go
// in a chosen order: the real map view and pinned-location panel under Qt's offscreen platform.
// Whatever order the answers come back in, the pins are made in the order they were dropped, the
// last one dropped is current, the panel shows it and the map is centred on it.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "views/map/MapDelegate.h"
#include "views/map/MapWiring.h"
#include "views/map/MapWiringHost.h"
#include "views/map/PinnedLocationPanel.h"
#include "app/SidebarListeners.h"
#include "location/DataModel.h"
#include "location/PreviewTab.h"
#include "platform/core/MainQueue.h"
#include "platform/map/MapView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace pellora {
namespace {
using Coordinate = LocationHelper::Coordinate;
using Placemark = LocationHelper::Placemark;

// Reverse geocoding whose answers wait until the test lets them go; later requests are answered
// at once once `holding` is off. Each answer names a town after the coordinate's latitude, and its
// quarter after whether it was held ("Old Town") or answered at once ("Centre").
class HeldGeocoder {
 public:
  struct Request {
    Coordinate coordinate;
    LocationHelper::PlacemarksClosure closure;
  };
  static std::string townAt(Coordinate coordinate) { return "Town " + std::to_string(std::lround(coordinate.latitude)); }

  SidebarListeners::ReverseGeocode link() {
    return [this](Coordinate coordinate, LocationHelper::PlacemarksClosure closure) {
      if (holding) {
        held.push_back({coordinate, std::move(closure)});
      } else {
        answer({coordinate, std::move(closure)}, "Centre");
      }
    };
  }
  bool isHolding(Coordinate coordinate) const {
    for (const Request& request : held) {
      if (request.coordinate.latitude == coordinate.latitude) return true;
    }
    return false;
  }
  // Lets every request held for the coordinate go, in the order asked, on the main queue.
  void release(Coordinate coordinate) {
    std::vector<Request> kept;
    for (Request& request : held) {
      if (request.coordinate.latitude == coordinate.latitude) {
        answer(std::move(request), "Old Town");
      } else {
        kept.push_back(std::move(request));
      }
    }
    held = std::move(kept);
  }

  bool holding = true;

 private:
  static void answer(Request request, const std::string& quarter) {
    const std::string town = townAt(request.coordinate);
    platform::MainQueue::async([request = std::move(request), town, quarter] {
      request.closure({Placemark{"", town + " " + quarter, town, "", "Region", "Country"}});
    });
  }
  std::vector<Request> held;
};

class MapTabHost : public MapWiringHost {
 public:
  bool selectionChangedFromTable() const override { return false; }
  std::int64_t previousTabIndex() const override { return rawValue(PreviewTab::map); }
  void scrollToFirstSelectedItemIfNeeded() override {}
};

struct PinScreen {
  PinScreen() {
    platform::MapView::setAnimationsEnabled(false);
    model->waitingForData->setValue(false);
    model->previewMode->setValue(rawValue(PreviewTab::map) - 1);
    map->setRegion({{0, 0}, {60, 60}}, false);
    window.contentView()->addSubview(map);
    window.contentView()->addSubview(panel->view()->shared_from_this());
    wiring->setupMapListeners();
    SidebarListeners::Links links;
    links.pinnedDisplay = panel.get();
    links.centerMapOnCurrentPin = [this](bool switchToMap) { wiring->centerMapOnCurrentPin(switchToMap); };
    links.reverseGeocode = geocoder.link();
    listeners = std::make_shared<SidebarListeners>(model, std::move(links));
    listeners->setupSidebarListeners();
  }
  std::string shown(const char* identifier) {
    auto* field = dynamic_cast<platform::TextField*>(panel->control(identifier));
    return field != nullptr ? field->stringValue() : "(no " + std::string(identifier) + ")";
  }
  bool centredOn(Coordinate coordinate) const {
    const auto centre = map->centerCoordinate();
    return std::abs(centre.latitude - coordinate.latitude) < 1e-6 && std::abs(centre.longitude - coordinate.longitude) < 1e-6;
  }
  // Runs the main queue until what is on it now, and what that queues in turn, has run.
  void runQueuedWork() {
    for (int turn = 0; turn < 4; ++turn) {
      bool ran = false;
      platform::MainQueue::async([&ran] { ran = true; });
      ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 60000));
    }
  }

  HeldGeocoder geocoder;
  std::shared_ptr<DataModel> model = std::make_shared<DataModel>();
  platform::Window window{platform::Size{900, 600}};
  std::shared_ptr<platform::MapView> map = std::make_shared<platform::MapView>(platform::Rect(380, 0, 520, 600));
  std::shared_ptr<MapDelegate> delegate = std::make_shared<MapDelegate>(map, model);
  MapTabHost host;
  std::shared_ptr<PinnedLocationPanel> panel = std::make_shared<PinnedLocationPanel>(model, [this](bool switchToMap) {
    wiring->centerMapOnCurrentPin(switchToMap);
  });
  std::shared_ptr<MapWiring> wiring = std::make_shared<MapWiring>(
      model, delegate, &host,
      MapWiring::PinButtons{panel->prevPinButton, panel->nextPinButton, panel->centerPinButton,
                            panel->deleteCurrentPinButton});
  std::shared_ptr<SidebarListeners> listeners;
};

TEST(PinGeocodingOrder, TheLastPinDroppedIsShownAndCentredWhateverOrderTheAnswersComeIn) {
  const Coordinate first{10, 20}, second{30, 40};
  const auto& helper = LocationHelper::shared();
  const std::string secondDMS = helper.formatToDMS(30, true) + ", " + helper.formatToDMS(40, false);
  const std::string secondDMM = helper.formatToDMM(30, true) + ", " + helper.formatToDMM(40, false);
  struct Order {
    const char* what;
    std::vector<Coordinate> answers;
  };
  for (const Order& order : {Order{"first pin's answer first", {first, second}},
                             Order{"second pin's answer first", {second, first}}}) {
    SCOPED_TRACE(order.what);
    PinScreen screen;
    screen.listeners->addPinUsingCurrentFlagWorkflow(first, false);
    screen.listeners->addPinUsingCurrentFlagWorkflow(second, false);
    ASSERT_TRUE(screen.geocoder.isHolding(first) && screen.geocoder.isHolding(second));

    // The first answer alone never takes the panel or the map from the place dropped last.
    screen.geocoder.release(order.answers[0]);
    screen.runQueuedWork();
    EXPECT_EQ(screen.model->pinnedLatitudeString->value(), "+30.000000");
    EXPECT_FALSE(screen.centredOn(first));

    screen.geocoder.release(order.answers[1]);
    screen.geocoder.holding = false;  // the panel's own look-up for the pin shown
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          // The panel's own look-up, answered at once, names the quarter: it came last.
          return screen.model->pins->value().size() == 2 && screen.centredOn(second) &&
                 screen.shown("pinnedCoordinateDMSLabel") == secondDMS &&
                 screen.shown("sublocationField") == "Town 30 Centre";
        },
        60000))
        << screen.model->pins->value().size() << " pins, panel " << screen.shown("pinLabel") << " "
        << screen.shown("pinnedCoordinateDMSLabel") << " " << screen.shown("sublocationField");
    screen.runQueuedWork();

    const auto pins = screen.model->pins->value();
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[0].name, "Pin 1");
    EXPECT_EQ(pins[0].latitude, first.latitude);
    EXPECT_EQ(pins[0].city, "Town 10");
    EXPECT_EQ(pins[1].name, "Pin 2");
    EXPECT_EQ(pins[1].latitude, second.latitude);
    EXPECT_EQ(pins[1].city, "Town 30");
    EXPECT_EQ(screen.model->currentPinIndex->value(), 1);
    EXPECT_EQ(screen.shown("pinLabel"), "Pin 2");
    EXPECT_EQ(screen.shown("pinnedCoordinateDMSLabel"), secondDMS);
    EXPECT_EQ(screen.shown("pinnedCoordinateDMMLabel"), secondDMM);
    EXPECT_EQ(screen.shown("cityField"), "Town 30");
    EXPECT_TRUE(screen.centredOn(second));
  }
}

// The panel's look-up for a coordinate pinned before never fills the fields of the one pinned now.
TEST(PinGeocodingOrder, ALateAnswerForAnEarlierPinnedCoordinateLeavesTheFieldsAlone) {
  PinScreen screen;
  const Coordinate first{10, 20}, second{30, 40};
  screen.model->pinnedLatitudeString->setValue("10");
  screen.model->pinnedLongitudeString->setValue("20");
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.geocoder.isHolding(first); }, 60000));
  screen.model->pinnedLatitudeString->setValue("30");
  screen.model->pinnedLongitudeString->setValue("40");
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.geocoder.isHolding(second); }, 60000));
  screen.geocoder.release(second);
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shown("cityField") == "Town 30"; }, 60000));
  screen.geocoder.release(first);
  screen.runQueuedWork();
  EXPECT_EQ(screen.shown("cityField"), "Town 30");
  EXPECT_EQ(screen.model->pinnedLocationCity->value(), "Town 30");
}

}  // namespace
}  // namespace pellora
