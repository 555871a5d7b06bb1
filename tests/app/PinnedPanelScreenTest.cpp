// The pinned-location panel and the rubber band as a user sees them, light and dark, on Qt's
// offscreen platform. PELLORA_KEEP_SNAPSHOTS=1 keeps the pictures in the temporary folder.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "PinTesting.h"
#include "views/map/MapDelegate.h"
#include "views/map/MapOverlay.h"
#include "views/map/PinnedLocationPanel.h"
#include "app/SidebarListeners.h"
#include "location/DataModel.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Pasteboard.h"
#include <QCoreApplication>
#include <QTest>
#include "platform/qt/ViewImage.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Color.h"
#include "platform/ui/Window.h"

namespace pellora {
namespace {

QImage snapshot(platform::Window& window, const std::string& name) {
  window.contentView()->layoutSubtreeIfNeeded();
  const QImage image = platform::renderImage(window).convertToFormat(QImage::Format_RGB32);
  if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
    const auto path = std::filesystem::temp_directory_path() / ("pellora-" + name + ".png");
    image.save(QString::fromStdString(path.string()));
    std::printf("snapshot: %s\n", path.c_str());
  }
  return image;
}

// Teal pixels (green and blue well above red) inside the rectangle (window coordinates, y up).
int tealPixels(const QImage& image, const platform::Rect& rect, double windowHeight) {
  int count = 0;
  for (int y = static_cast<int>(windowHeight - rect.maxY()); y < static_cast<int>(windowHeight - rect.minY()); ++y) {
    for (int x = static_cast<int>(rect.minX()); x < static_cast<int>(rect.maxX()); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.green() > pixel.red() + 50 && pixel.blue() > pixel.red() + 50) {
        ++count;
      }
    }
  }
  return count;
}

// The panel in its window with the sidebar's listeners, which find the place given at any coordinate.
struct ShownPanel {
  explicit ShownPanel(platform::Placemark place) {
    window.setContentView(std::shared_ptr<platform::View>(panel->view()->shared_from_this()));
    SidebarListeners::Links links;
    links.pinnedDisplay = panel.get();
    links.reverseGeocode = [place](LocationHelper::Coordinate, LocationHelper::PlacemarksClosure closure) {
      closure({place});
    };
    listeners = std::make_shared<SidebarListeners>(model, links);
    listeners->setupSidebarListeners();
  }
  std::shared_ptr<DataModel> model = std::make_shared<DataModel>();
  std::shared_ptr<PinnedLocationPanel> panel = std::make_shared<PinnedLocationPanel>(model, nullptr);
  platform::Window window{platform::Size{380, 300}};
  std::shared_ptr<SidebarListeners> listeners;
};

TEST(PinnedPanelScreen, ShowsTheSquaresAndCopyButtonsOnlyWithAPinnedCoordinate) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    platform::Appearance::setDark(dark);
    testing::QueueHold hold;
    ShownPanel shown({"Eiffel Tower", "7e", "Paris", "", "Île-de-France", "France"});
    auto& [model, panel, window, listeners] = shown;

    EXPECT_EQ(model->currentPinName->value(), "No Pin");
    const auto empty = snapshot(window, std::string("pinned-panel-empty-") + (dark ? "dark" : "light"));
    window.contentView()->layoutSubtreeIfNeeded();
    const platform::Rect box = panel->pinnedLatitudeWall->convertRectToView(panel->pinnedLatitudeWall->bounds(), nullptr);
    EXPECT_EQ(tealPixels(empty, {box.minX() + 2, box.minY() + 2, box.width() - 4, box.height() - 4}, 300), 0);
    EXPECT_TRUE(panel->copyPinnedDMSButton->isHidden());

    model->pins->setValue({testing::pinAt("Pin 1", 48.858370, 2.294481)});
    model->hasPins->setValue(true);
    model->currentPinIndex->setValue(0);
    model->updateCurrentPinDisplay();
    ASSERT_TRUE(platform::MainQueue::executor() != nullptr);
    listeners->addPinUsingCurrentFlagWorkflow({48.858370, 2.294481}, false);
    // The debounced update runs on the main queue: wait for the derived texts.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !model->pinnedCoordinateDMS->value().empty() && !model->pinnedLocationCity->value().empty(); },
        30000))
        << "the pinned coordinate's texts and place never came";
    const auto filled = snapshot(window, std::string("pinned-panel-filled-") + (dark ? "dark" : "light"));
    EXPECT_GT(tealPixels(filled, {box.minX() + 1, box.minY() + 1, box.width() - 2, box.height() - 2}, 300), 30);
    EXPECT_FALSE(panel->copyPinnedDMSButton->isHidden());
    EXPECT_FALSE(panel->copyPinnedDMMButton->isHidden());

    // A long decimal text keeps the boxes one line high at their width, and the buttons in place.
    const platform::Rect before = panel->pinnedLongitudeWall->frame();
    const platform::Rect apply = panel->control("applyCityButton")->frame();
    model->pinnedLongitudeString->setValue("+2.2969198598451896789");
    window.contentView()->layoutSubtreeIfNeeded();
    EXPECT_EQ(panel->pinnedLongitudeWall->frame(), before);
    EXPECT_EQ(panel->control("applyCityButton")->frame(), apply);
    EXPECT_EQ(before.width(), 192);
    // The location labels start where "GPS Location:" starts; the fields 8 points after "Sub-Location:".
    const double labelsStart = panel->control("pinnedGPSLocationLabel")->frame().minX();
    const double fieldsStart = panel->control("sublocationLabel")->frame().maxX() + 8;
    for (const char* name : {"sublocation", "city", "province", "country"}) {
      EXPECT_EQ(panel->control(std::string(name) + "Label")->frame().minX(), labelsStart) << name;
      EXPECT_EQ(panel->control(std::string(name) + "Field")->frame().minX(), fieldsStart) << name;
    }

    // A copy puts exactly the line's text on the pasteboard, replacing what was there.
    platform::Pasteboard::general().clearContents();
    platform::Pasteboard::general().setString("old", platform::Pasteboard::Type::string);
    panel->copyPinnedDMMButton->performClick();
    EXPECT_EQ(platform::Pasteboard::general().string(platform::Pasteboard::Type::string),
              model->pinnedCoordinateDMM->value());
    // The location fields are not for typing.
    auto* city = dynamic_cast<platform::TextField*>(panel->control("cityField"));
    ASSERT_NE(city, nullptr);
    EXPECT_FALSE(city->isEditable());
    EXPECT_EQ(city->stringValue(), model->pinnedLocationCity->value());
    EXPECT_EQ(model->pinnedLocationCity->value(), "Paris");
  }
  platform::Appearance::setDark(false);
}

// A pin a few metres from the prime meridian: its longitude shows as a decimal with the editors'
// six decimals, never in exponent form, and its DMS and DMM lines read as the pin's position.
TEST(PinnedPanelScreen, APinBesideThePrimeMeridianShowsItsLongitudeAsADecimal) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    platform::Appearance::setDark(dark);
    testing::QueueHold hold;
    ShownPanel shown({"Royal Observatory", "", "London", "", "England", "United Kingdom"});
    auto& [model, panel, window, listeners] = shown;

    model->pins->setValue({testing::pinAt("Pin 1", 51.4769, 9.268892742397838e-05)});
    model->hasPins->setValue(true);
    model->currentPinIndex->setValue(0);
    model->updateCurrentPinDisplay();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->pinnedCoordinateDMS->value().empty(); }, 30000))
        << "the pinned coordinate's texts never came";
    EXPECT_EQ(panel->pinnedLongitudeWall->decimalField->stringValue(), "+0.000093");
    EXPECT_EQ(panel->pinnedLatitudeWall->decimalField->stringValue(), "+51.476900");
    EXPECT_EQ(model->pinnedCoordinateDMS->value(), "51°28'36.840\"N, 0°0'0.335\"E");
    EXPECT_EQ(model->pinnedCoordinateDMM->value(), "51°28.61400'N, 0°0.00558'E");
    // The box keeps its width: a text longer than it ends with "…" at its edge, as any long one.
    snapshot(window, std::string("pinned-panel-meridian-") + (dark ? "dark" : "light"));
    EXPECT_EQ(panel->pinnedLongitudeWall->frame().width(), 192);
  }
  platform::Appearance::setDark(false);
}

// The pin buttons step through the pins, round at either end; the panel shows the pin reached and
// the map centres on it without switching tabs.
TEST(PinnedPanelScreen, PinButtonsStepThroughThePinsAndThePanelShowsThePinReached) {
  auto model = std::make_shared<DataModel>();
  std::vector<bool> centred;
  auto panel = std::make_shared<PinnedLocationPanel>(model, [&](bool switchToMap) { centred.push_back(switchToMap); });
  model->pins->setValue({testing::pinAt("Pin 1", 10.5, 1), testing::pinAt("Pin 2", 20.5, 2), testing::pinAt("Pin 3", 30.5, 3)});
  model->hasPins->setValue(true);
  model->currentPinIndex->setValue(2);
  model->updateCurrentPinDisplay();
  auto* label = dynamic_cast<platform::TextField*>(panel->control("pinLabel"));
  ASSERT_NE(label, nullptr);
  const auto& latitude = panel->pinnedLatitudeWall->decimalField;
  struct Click {
    platform::Button* button;
    const char* name;
    const char* latitude;
  };
  const Click clicks[] = {{panel->prevPinButton.get(), "Pin 2", "+20.500000"},
                          {panel->prevPinButton.get(), "Pin 1", "+10.500000"},
                          {panel->prevPinButton.get(), "Pin 3", "+30.500000"},
                          {panel->nextPinButton.get(), "Pin 1", "+10.500000"},
                          {panel->nextPinButton.get(), "Pin 2", "+20.500000"}};
  for (const Click& click : clicks) {
    click.button->performClick();
    EXPECT_EQ(label->stringValue(), click.name);
    EXPECT_EQ(latitude->stringValue(), click.latitude) << click.name;
  }
  EXPECT_EQ(centred, std::vector<bool>(std::size(clicks), false));
}

TEST(PinnedPanelScreen, RubberBandMidDragOverTheMap) {
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    testing::QueueHold hold;
    platform::MapView::setAnimationsEnabled(false);
    platform::Window window{platform::Size{700, 450}};
    auto content = std::make_shared<platform::View>(platform::Rect(0, 0, 700, 450));
    window.setContentView(content);
    auto map = std::make_shared<platform::MapView>(platform::Rect(0, 0, 700, 450));
    content->addSubview(map);
    map->setRegion({{48.86, 2.32}, {0.08, 0.08}}, false);
    auto model = std::make_shared<DataModel>();
    auto delegate = std::make_shared<MapDelegate>(map, model);
    model->pins->setValue({testing::pinAt("Pin 1", 48.8606, 2.3376), testing::pinAt("Pin 2", 48.8530, 2.3499),
                           testing::pinAt("Pin 3", 48.8738, 2.2950)});
    model->currentPinIndex->setValue(1);
    delegate->syncPinAnnotations();
    auto overlay = std::make_shared<MapOverlay>(model, nullptr, platform::Rect(0, 0, 700, 450));
    content->addSubview(overlay);
    overlay->setMapView(map);
    platform::Event event;
    event.type = platform::EventType::leftMouseDown;
    event.locationInWindow = {150, 120};
    overlay->mouseDown(event);
    event.type = platform::EventType::leftMouseDragged;
    event.locationInWindow = {420, 330};
    overlay->mouseDragged(event);
    const QImage image = snapshot(window, std::string("rubber-band-") + (dark ? "dark" : "light"));
    // Inside the band the map is tinted blue.
    const QColor inside = image.pixelColor(300, 450 - 200);
    EXPECT_GT(inside.blue(), inside.red());
  }
  platform::Appearance::setDark(false);
}

}  // namespace
}  // namespace pellora
