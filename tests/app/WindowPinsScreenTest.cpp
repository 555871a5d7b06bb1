// Pins on the window's map as a user makes and picks them: the launched program, the real reverse
// geocoder, clicks on the map in the drop-pin and select-pin modes. Whatever the map does with a
// new pin's marker, the pinned-location panel shows the current pin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LaunchedWindowTesting.h"
#include "location/LocationHelper.h"
#include "platform/core/MainQueue.h"
#include "platform/map/MapView.h"
#include "platform/qt/AutomationMap.h"
#include "platform/qt/PeerWidget.h"
#include "platform/ui/TextField.h"
#include "views/map/MapDelegate.h"
#include "views/map/PinnedCoordinateBox.h"
#include "views/map/PinnedLocationPanel.h"

using namespace pellora;

namespace {
using namespace pellora::testing;
using platform::LocationCoordinate2D;

// Far apart, on land, all on one view of the world.
constexpr LocationCoordinate2D paris{48.8566, 2.3522};
constexpr LocationCoordinate2D cairo{30.0444, 31.2357};
constexpr LocationCoordinate2D delhi{28.6139, 77.2090};

class WindowPinsScreenTest : public LaunchedWindowTest {
 protected:
  void SetUp() override {
    LaunchedWindowTest::SetUp();
    animated = platform::MapView::animationsEnabled();
    platform::MapView::setAnimationsEnabled(false);
    model->previewMode->setValue(1);
    ASSERT_TRUE(eventually([&] { return !content->mapView->isHiddenOrHasHiddenAncestor(); }));
    layout();
    watchTheCurrentPin();
    watchTheLookUp();
  }
  void TearDown() override {
    platform::MapView::setAnimationsEnabled(animated);
    LaunchedWindowTest::TearDown();
  }

  platform::MapView& map() { return *content->mapView; }
  PinnedLocationPanel& panel() { return *content->pinnedLocationPanel; }

  // Shows the three places (a new pin centres the map on itself).
  void showThePlaces() {
    map().setRegion({{35, 40}, {40, 100}}, false);
    layout();
  }
  void click(LocationCoordinate2D place) {
    layout();
    const auto* peer = platform::PeerWidget::of(map());
    ASSERT_NE(peer, nullptr);
    const auto [target, point] = platform::widgetOverCoordinate(*peer, map(), place);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point.toPoint());
  }

  std::string shown(const std::string& identifier) {
    auto* field = dynamic_cast<platform::TextField*>(panel().control(identifier));
    return field != nullptr ? field->stringValue() : "(no " + identifier + ")";
  }

  // What the panel shows that does not belong to the current pin; empty when it all does.
  std::string panelMismatch() {
    const auto pins = model->pins->value();
    const auto index = model->currentPinIndex->value();
    if (index < 0 || index >= static_cast<std::int64_t>(pins.size())) {
      return "current pin index " + std::to_string(index) + " of " + std::to_string(pins.size());
    }
    const Pin& pin = pins[static_cast<std::size_t>(index)];
    const auto& helper = LocationHelper::shared();
    std::string found;
    const auto expect = [&](const std::string& what, const std::string& seen, const std::string& wanted) {
      if (seen != wanted) found += what + " \"" + seen + "\" for " + pin.name + "'s \"" + wanted + "\"; ";
    };
    expect("pin label", shown("pinLabel"), pin.name);
    // The coordinates as the editors show them, and the lines of what is shown.
    const std::string latitude = helper.formatToNormalizedDecimal(pin.latitude);
    const std::string longitude = helper.formatToNormalizedDecimal(pin.longitude);
    expect("latitude", panel().pinnedLatitudeWall->decimalField->stringValue(), latitude);
    expect("longitude", panel().pinnedLongitudeWall->decimalField->stringValue(), longitude);
    expect("DMS line", shown("pinnedCoordinateDMSLabel"),
           helper.formatToDMS(std::stod(latitude), true) + ", " + helper.formatToDMS(std::stod(longitude), false));
    expect("DMM line", shown("pinnedCoordinateDMMLabel"),
           helper.formatToDMM(std::stod(latitude), true) + ", " + helper.formatToDMM(std::stod(longitude), false));
    expect("city", shown("cityField"), pin.city);
    expect("province", shown("provinceField"), pin.region);
    expect("country", shown("countryField"), pin.country);
    return found;
  }

  // Notes every pin that became current and was not shown in the panel before the current pin
  // changed again. The panel may show a coordinate picked on the map meanwhile, but not another
  // pin's name.
  void watchTheCurrentPin() {
    model->currentPinIndex->addColdListener([this](std::int64_t index) {
      if (index == watched.index) return;
      if (!watched.shown) unshownPins.push_back(watched.index);
      watched = {index, labelShowsPin(index)};
    });
    model->currentPinName->addColdListener([this](const std::string&) {
      if (labelShowsPin(watched.index)) watched.shown = true;
    });
  }
  bool labelShowsPin(std::int64_t index) {
    const auto pins = model->pins->value();
    return index >= 0 && index < static_cast<std::int64_t>(pins.size()) &&
           shown("pinLabel") == pins[static_cast<std::size_t>(index)].name;
  }
  std::vector<std::int64_t> unshown() const {
    auto found = unshownPins;
    if (!watched.shown) found.push_back(watched.index);
    return found;
  }

  // The panel's own look-up of the place at the coordinate it shows empties the location fields
  // and fills them once the geocoder answers; the country is written last.
  void watchTheLookUp() {
    const auto written = [this](const std::string&) { lookUp = LookUp::awaitingClear; };
    model->pinnedLatitudeString->addColdListener(written);
    model->pinnedLongitudeString->addColdListener(written);
    model->pinnedLocationCountry->addColdListener([this](const std::string& country) {
      if (country.empty() && lookUp == LookUp::awaitingClear) lookUp = LookUp::awaitingAnswer;
      if (!country.empty() && lookUp == LookUp::awaitingAnswer) lookUp = LookUp::answered;
    });
  }
  // The look-up for the coordinate written last has answered and the panel shows the current pin.
  bool panelSettled() { return lookUp == LookUp::answered && panelMismatch().empty(); }

  // Drops a pin at each place and waits for the last: every pin made, its marker on the map and
  // the panel settled on the current pin. Then lets the main queue run a few turns deep: a new
  // pin's marker is made one turn after the pin, and selected and let go the turn after.
  void dropPinsAndSettle(const std::vector<LocationCoordinate2D>& places) {
    const std::size_t count = model->pins->value().size() + places.size();
    for (const LocationCoordinate2D place : places) click(place);
    ASSERT_TRUE(eventually([&] {
      return model->pins->value().size() == count && content->mapDelegate->pinMarkers().size() == count &&
             panelSettled();
    })) << panelMismatch();
    for (int turn = 0; turn < 6; ++turn) {
      bool ran = false;
      platform::MainQueue::async([&ran] { ran = true; });
      ASSERT_TRUE(eventually([&] { return ran; }));
    }
  }

  bool animated = true;
  struct Watched {
    std::int64_t index = -1;
    bool shown = true;
  } watched;
  std::vector<std::int64_t> unshownPins;
  enum class LookUp { awaitingClear, awaitingAnswer, answered } lookUp = LookUp::answered;
};

// Each pin dropped becomes current and is shown, once its marker is on the map and the map has
// selected and let go of it. A pin picked on the map then becomes current and is shown.
TEST_F(WindowPinsScreenTest, EachPinDroppedAndEachPinPickedBecomesCurrentAndIsShown) {
  content->switchToDropPinMode();
  std::int64_t count = 0;
  for (const LocationCoordinate2D place : {paris, cairo, delhi}) {
    ++count;
    SCOPED_TRACE(count);
    showThePlaces();
    dropPinsAndSettle({place});
    EXPECT_EQ(model->currentPinIndex->value(), count - 1);
    EXPECT_EQ(shown("pinLabel"), "Pin " + std::to_string(count));
    EXPECT_EQ(panelMismatch(), "");
  }
  content->switchToSelectPinMode();
  for (const std::int64_t picked : {0, 1}) {
    SCOPED_TRACE(picked);
    showThePlaces();
    const Pin pin = model->pins->value()[static_cast<std::size_t>(picked)];
    click({pin.latitude, pin.longitude});
    ASSERT_TRUE(eventually([&] { return model->currentPinIndex->value() == picked && panelSettled(); }))
        << panelMismatch();
  }
  EXPECT_EQ(unshown(), std::vector<std::int64_t>{}) << "pins made current and never shown";
}

// Pins dropped one right after the other, before the places of the first are known: their
// markers come onto the map one by one, and the last pin dropped ends current and shown.
TEST_F(WindowPinsScreenTest, PinsDroppedInQuickSuccessionLeaveTheLastCurrentAndShown) {
  content->switchToDropPinMode();
  showThePlaces();
  dropPinsAndSettle({paris, cairo, delhi});
  EXPECT_EQ(model->currentPinIndex->value(), 2);
  EXPECT_EQ(panelMismatch(), "");
  EXPECT_EQ(unshown(), std::vector<std::int64_t>{}) << "pins made current and never shown";
}

}  // namespace
