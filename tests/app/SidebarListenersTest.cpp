// The parameter column's derived texts and pin creation, with a counting stand-in for reverse
// geocoding (the real geocoder's database is not needed to count requests).
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "PinTesting.h"
#include "views/map/PinnedCoordinateDisplay.h"
#include "app/SidebarListeners.h"
#include "catalogue/MetadataStorage.h"
#include "location/DataModel.h"
#include "platform/core/PumpedMainExecutor.h"

namespace pellora {
namespace {
using Placemark = LocationHelper::Placemark;

// Commas for decimal points wherever the process's locale is asked.
struct CommaDecimals : std::numpunct<char> {
  // Only the decimal point changes; everything else stays as in the base numpunct.
  char do_decimal_point() const override { return ','; }
};

// Records what the listeners ask of the pinned display: whether the copy buttons are shown, and
// how many redraws were requested.
class Display : public PinnedCoordinateDisplay {
 public:
  void setCopyButtonsShown(bool shown) override { copyShown = shown; }
  void redrawCoordinateBoxes() override { ++redraws; }
  bool copyShown = false;
  int redraws = 0;
};

class SidebarListenersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = platform::PumpedMainExecutor::install();
    // Held for the whole test and dropped in TearDown.
    hold = std::make_unique<testing::QueueHold>();
    model = std::make_shared<DataModel>();
    SidebarListeners::Links links;
    links.pinnedDisplay = &display;
    // Each centring request appends its switchToMap flag, so a test sees how often, and how,
    // centring was asked for.
    links.centerMapOnCurrentPin = [this](bool switchToMap) { centred.push_back(switchToMap); };
    // Stands in for reverse geocoding. It records the coordinate and answers on a later pump with
    // whatever answer holds when the posted block runs, so a test can change answer before
    // settling.
    links.reverseGeocode = [this](LocationHelper::Coordinate coordinate, LocationHelper::PlacemarksClosure closure) {
      requests.push_back(coordinate);
      main->post([this, closure] { closure(answer); });
    };
    listeners = std::make_shared<SidebarListeners>(model, std::move(links));
    listeners->setupSidebarListeners();
    // Settling first and then clearing requests leaves only a test's own geocoding requests to
    // count.
    settle();
    requests.clear();
  }
  void TearDown() override { hold.reset(); }
  void settle() {
    // Pumps until nothing is pending, and fails the test if the queue does not empty within the
    // given bound.
    ASSERT_TRUE(main->runUntil([this] { return main->pendingCount() == 0; }, 10));
  }

  std::shared_ptr<platform::PumpedMainExecutor> main;
  std::unique_ptr<testing::QueueHold> hold;
  std::shared_ptr<DataModel> model;
  Display display;
  std::vector<bool> centred;
  std::vector<LocationHelper::Coordinate> requests;
  // The placemark's name and sub-locality differ, so the tests can see which one fills the
  // sub-location fields.
  std::vector<Placemark> answer{Placemark{"Eiffel Tower", "7e", "Paris", "", "Île-de-France", "France"}};
  std::shared_ptr<SidebarListeners> listeners;
};

TEST_F(SidebarListenersTest, StepperLabelAndPreviewPathsFollowTheSelection) {
  EXPECT_EQ(model->stepperLabel->value(), "No selection");
  EXPECT_TRUE(model->previewFilePaths->value().empty());
  const auto a = Node::make("a.jpg", "/side/a.jpg", "a.jpg");
  const auto b = Node::make("b.jpg", "/side/b.jpg", "b.jpg");
  const auto c = Node::make("c.jpg", "/side/c.jpg", "c.jpg");
  model->selectedNodes->setValue({a});
  EXPECT_EQ(model->stepperLabel->value(), "a.jpg");
  model->selectedNodes->setValue({a, b, c});
  // Without a stepper mode, several files read as items selected; under a place mode the label is
  // a bare count.
  EXPECT_EQ(model->stepperLabel->value(), "3 items selected");
  model->stepperMode->setValue(StepperMode::city);
  EXPECT_EQ(model->stepperLabel->value(), "3 selected");
  // Stepping by a place counts even a single file: the group, not the file, is what steps.
  model->selectedNodes->setValue({b});
  EXPECT_EQ(model->stepperLabel->value(), "1 selected");
  model->selectedNodes->setValue({});
  EXPECT_EQ(model->stepperLabel->value(), "No selection");
  model->selectedNodes->setValue({a, b, c});
  // The paths follow the selection's order.
  EXPECT_EQ(model->previewFilePaths->value(), (std::vector<std::string>{"/side/a.jpg", "/side/b.jpg", "/side/c.jpg"}));
}

TEST_F(SidebarListenersTest, SelectedCoordinateTextsComeFromTheFirstFile) {
  const std::string path = "/side/sydney.jpg";
  // Stored directly in the shared metadata store under the file's path, so no file needs reading.
  MetadataStorage::shared().storeString(path, MetadataSource::exifTool, "GPSLatitude#", "-33.8568");
  MetadataStorage::shared().storeString(path, MetadataSource::exifTool, "GPSLongitude#", "151.2153");
  model->selectedNodes->setValue({Node::make("sydney.jpg", path, "sydney.jpg")});
  EXPECT_EQ(model->latitudeString->value(), "-33.8568");
  // The sign and hemisphere come from the number: -33.8568 gives "-" and "S", and 151.2153 gives
  // "+" and "E".
  EXPECT_EQ(model->latitudeSign->value(), "-");
  EXPECT_EQ(model->latitudeRef->value(), "S");
  EXPECT_EQ(model->longitudeSign->value(), "+");
  EXPECT_EQ(model->longitudeRef->value(), "E");
  const auto& helper = LocationHelper::shared();
  // The expected texts are built with the shared LocationHelper, so the test checks which numbers
  // are joined and the ", " between them, not the formatting itself.
  EXPECT_EQ(model->coordinateDMS->value(), helper.formatToDMS(-33.8568, true) + ", " + helper.formatToDMS(151.2153, false));
  EXPECT_EQ(model->coordinateDMM->value(), helper.formatToDMM(-33.8568, true) + ", " + helper.formatToDMM(151.2153, false));
  model->selectedNodes->setValue({});
  // An empty selection clears the derived texts.
  EXPECT_EQ(model->latitudeString->value(), "");
  EXPECT_EQ(model->coordinateDMS->value(), "");
}

TEST_F(SidebarListenersTest, PinnedTextsWrittenTogetherMakeOneGeocodingUnderACommaLocale) {
  // The C++ global locale now writes commas as decimal points; previous is kept so it can be
  // restored once pin creation is checked.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  // setlocale returns null and changes nothing where the system lacks this locale; the C++ locale
  // above still applies.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where the system has it
  model->pinnedLatitudeString->setValue("+48.858370");
  model->pinnedLongitudeString->setValue("+2.294481");
  // Both texts are set before one settle, so a single request shows that texts written together
  // start one geocoding. The latitude is parsed with a point despite the locale.
  settle();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NEAR(requests[0].latitude, 48.85837, 1e-9);
  EXPECT_EQ(model->pinnedSublocationName->value(), "7e") << "the sub-locality, not the placemark's name";
  EXPECT_EQ(model->pinnedLocationCity->value(), "Paris");
  EXPECT_EQ(model->pinnedLocationRegion->value(), "Île-de-France");
  EXPECT_EQ(model->pinnedLocationCountry->value(), "France");
  EXPECT_EQ(model->pinnedLatitudeRef->value(), "N");
  // The copy buttons appear and the boxes redraw once both texts parse.
  EXPECT_TRUE(display.copyShown);
  EXPECT_GT(display.redraws, 0);

  // Pin creation writes six decimals with a point whatever the locale.
  listeners->addPinUsingCurrentFlagWorkflow({0, -0.5}, false);
  EXPECT_EQ(model->pinnedLatitudeString->value(), "+0.000000");
  EXPECT_EQ(model->pinnedLongitudeString->value(), "-0.500000");
  // Both locales are restored here so they cannot leak into the rest of the test or into other
  // tests.
  std::setlocale(LC_NUMERIC, "C");
  std::locale::global(previous);

  // Texts that do not parse hide the copy buttons and leave the fields alone.
  settle();
  requests.clear();
  model->pinnedLatitudeString->setValue("north");
  settle();
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(display.copyShown);
  EXPECT_EQ(model->pinnedCoordinateDMS->value(), "");
  // The location fields keep the Paris values from the earlier geocoding.
  EXPECT_EQ(model->pinnedLocationCity->value(), "Paris");
}

TEST_F(SidebarListenersTest, ANewPinIsNumberedMadeCurrentAndCentred) {
  // Two pins already exist, so the new one should be named Pin 3 and sit at index 2.
  model->pins->setValue({testing::pinAt("Pin 1", 1, 1), testing::pinAt("Pin 2", 2, 2)});
  model->hasPins->setValue(true);
  listeners->addPinUsingCurrentFlagWorkflow({48.85837, 2.294481}, false);
  settle();
  ASSERT_EQ(model->pins->value().size(), 3u);
  const Pin made = model->pins->value().back();
  EXPECT_EQ(made.name, "Pin 3");
  EXPECT_EQ(made.sublocation, "7e");  // the sub-locality, as the pinned field shows
  EXPECT_EQ(made.city, "Paris");
  EXPECT_EQ(model->currentPinIndex->value(), 2);
  EXPECT_EQ(model->currentPinName->value(), "Pin 3");
  EXPECT_EQ(model->pinnedSublocationName->value(), "7e");
  // One centring request, carrying the false passed to addPinUsingCurrentFlagWorkflow.
  EXPECT_EQ(centred, (std::vector<bool>{false}));
}

TEST_F(SidebarListenersTest, NoPlacemarkMakesNoPinButKeepsTheTexts) {
  // An empty answer makes the stub geocoder report no placemark.
  answer.clear();
  listeners->addPinUsingCurrentFlagWorkflow({10, 20}, false);
  settle();
  EXPECT_TRUE(model->pins->value().empty());
  // The pinned texts are still written with six decimals, though no pin is made.
  EXPECT_EQ(model->pinnedLatitudeString->value(), "+10.000000");
  EXPECT_EQ(model->pinnedLongitudeString->value(), "+20.000000");
  EXPECT_EQ(model->pinnedLocationCity->value(), "");
  EXPECT_TRUE(centred.empty());
}

}  // namespace
}  // namespace pellora

#include "views/map/PinnedLocationPanel.h"
namespace pellora {
namespace {
TEST(PinnedPanelBindings, FieldsShowEveryChangeOfTheirVariables) {
  auto model = std::make_shared<DataModel>();
  // The panel is built over a fresh model with a null second argument; its controls are then found
  // by identifier.
  PinnedLocationPanel panel(model, nullptr);
  auto* city = dynamic_cast<platform::TextField*>(panel.control("cityField"));
  auto* name = dynamic_cast<platform::TextField*>(panel.control("pinLabel"));
  ASSERT_NE(city, nullptr);
  // Before any pin exists, the label reads No Pin.
  EXPECT_EQ(name->stringValue(), "No Pin");
  model->pinnedLocationCity->setValue("Paris");
  EXPECT_EQ(city->stringValue(), "Paris");
  // The city field shows the model's value but cannot be edited.
  EXPECT_FALSE(city->isEditable());
}
}  // namespace
}  // namespace pellora
