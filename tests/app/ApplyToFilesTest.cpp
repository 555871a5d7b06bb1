// The location editors and the pinned-location panel applied to copies of real JPEG, PNG, HEIC and
// MOV files, as the program wires them (the application delegate's editors and change manager, the
// shared write engine, the write script, the extract script, the offline reverse geocoder), each
// file read back with ExifTool: every copy of a value (EXIF, XMP, QuickTime, IPTC) agrees, and the
// file keeps its modification time.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "../core/TempDir.h"
#include "../location/ExifToolReadBack.h"
#include "../location/WriteTestSupport.h"
#include "app/AppDelegate.h"
#include "views/map/PinnedLocationPanel.h"
#include "app/SidebarListeners.h"
#include "catalogue/FileNode.h"
#include "location/DataModel.h"
#include "location/DecimalText.h"
#include "location/DirectTagWriter.h"
#include "views/editors/GPSCoordinateComponent.h"
#include "views/editors/IPTCLocationComponent.h"
#include "location/WriteEngine.h"
#include "platform/core/Alert.h"
#include "platform/core/MainQueue.h"
#include "platform/geo/Geocoder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "readers/ExifToolHelper.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/FakeComboBoxButton.h"
#include "toolkit/bricks/SmartTextField.h"

namespace pellora {
namespace {
namespace fs = std::filesystem;
using testing::tags;
using testing::value;

// Every copy of a coordinate the file holds, signed: EXIF (with its reference), XMP, QuickTime.
std::vector<double> coordinateCopies(const std::map<std::string, std::string>& values, bool latitude) {
  const std::string axis = latitude ? "Latitude" : "Longitude";
  std::vector<double> copies;
  for (const auto& [key, text] : values) {
    if (key == "GPS:GPS" + axis) {
      const std::string reference = value(values, "GPS:GPS" + axis + "Ref");
      copies.push_back((reference == "S" || reference == "W" ? -1 : 1) * std::stod(text));
    } else if (key == "XMP-exif:GPS" + axis) {
      copies.push_back(std::stod(text));
    } else if (key.ends_with(":GPSCoordinates")) {
      double first = 0, second = 0;
      if (std::sscanf(text.c_str(), "%lf %lf", &first, &second) == 2) copies.push_back(latitude ? first : second);
    }
  }
  return copies;
}

// Every copy of a location field: IPTC, XMP and the MWG's location-shown copy.
std::vector<std::string> fieldCopies(const std::map<std::string, std::string>& values, const std::string& field) {
  static const std::map<std::string, std::vector<std::string>> copies{
      {"City", {"IPTC:City", "XMP-photoshop:City", "XMP-iptcExt:LocationShownCity"}},
      {"Province-State", {"IPTC:Province-State", "XMP-photoshop:State", "XMP-iptcExt:LocationShownProvinceState"}},
      {"Sub-location", {"IPTC:Sub-location", "XMP-iptcCore:Location", "XMP-iptcExt:LocationShownSublocation"}},
      {"Country",
       {"IPTC:Country-PrimaryLocationName", "XMP-photoshop:Country", "XMP-iptcExt:LocationShownCountryName"}}};
  std::vector<std::string> found;
  for (const std::string& key : copies.at(field)) {
    if (values.contains(key)) found.push_back(key + "=" + values.at(key));
  }
  return found;
}

struct timespec modificationTime(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mtim;
}

class ApplyToFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = platform::PumpedMainExecutor::install();
    platform::Alert::installPresenter(alerts);
    delegate = std::make_unique<AppDelegate>();
    // As at launch: the white list with the tags the application adds, before any file is read.
    static const bool listed = [this] {
      for (const std::string& tag : delegate->additionalWhiteList) ExifToolHelper::sharedInstance().appendToWhiteList(tag);
      return true;
    }();
    ASSERT_TRUE(listed);
    model = delegate->dataModel;
    gps = delegate->gpsCoordinateComponent;
    editors = {{"Sub-location", delegate->sublocationComponent},
               {"City", delegate->cityComponent},
               {"Province-State", delegate->regionComponent},
               {"Country", delegate->countryComponent}};
    // The parameter column's part: the fragments, then the listeners with the real geocoder.
    gps->buildStaticFragment();
    SidebarListeners::Links links;
    for (const auto& [field, editor] : editors) {
      editor->buildStaticFragment();
      links.editors.push_back([editor] { editor->configureListeners(); });
    }
    links.editors.push_back([this] { gps->configureListeners(); });
    panel = std::make_shared<PinnedLocationPanel>(model, [](bool) {});
    links.pinnedDisplay = panel.get();
    links.centerMapOnCurrentPin = [](bool) {};
    listeners = std::make_shared<SidebarListeners>(model, std::move(links));
    listeners->setupSidebarListeners();
    settle();
  }
  void TearDown() override {
    model->selectedNodes->setValue({});
    settle();
    platform::Alert::installPresenter(nullptr);
  }

  // Runs the main queue until every read, write and deferred update has run.
  void settle() {
    for (int round = 0; round < 3; ++round) {
      ASSERT_TRUE(main->runUntil(
          [] { return !WriteEngine::shared()->hasPendingWrites() && !DirectTagWriter::hasPendingWrites(); }, 120));
      testing::waitForQueuedReads();
      const auto done = std::make_shared<bool>(false);
      platform::MainQueue::asyncAfter(0.15, [done] { *done = true; });  // past the debounce and the editors' 0.01 s
      ASSERT_TRUE(main->runUntil([&] { return *done && main->pendingCount() == 0; }, 60));
    }
  }

  // A copy of the fixture with an old modification time to the nanosecond.
  std::shared_ptr<Node> copyOf(const std::string& fixture, const std::string& name) {
    const std::string path = (folder / name).string();
    fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / fixture, path);
    const struct timespec times[2] = {{981173106, 123456789}, {981173106, 123456789}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    return FileNode::make(name, path, name);
  }

  void expectCoordinate(const std::string& path, double latitude, double longitude) {
    const auto values = tags(path);
    for (const bool isLatitude : {true, false}) {
      const auto copies = coordinateCopies(values, isLatitude);
      EXPECT_FALSE(copies.empty()) << path;
      for (const double copy : copies) EXPECT_NEAR(copy, isLatitude ? latitude : longitude, 1e-6) << path;
    }
  }

  void expectField(const std::string& path, const std::string& field, const std::string& expected) {
    const auto copies = fieldCopies(tags(path), field);
    EXPECT_FALSE(copies.empty()) << path << " " << field;
    for (const std::string& copy : copies) EXPECT_EQ(copy.substr(copy.find('=') + 1), expected) << copy;
  }

  void expectTimeKept(const std::string& path) {
    const auto time = modificationTime(path);
    EXPECT_EQ(time.tv_sec, 981173106) << path;
    EXPECT_EQ(time.tv_nsec, 123456789) << path;
  }

  void clickPanelButton(const std::string& identifier) {
    auto* button = dynamic_cast<platform::Button*>(panel->control(identifier));
    ASSERT_NE(button, nullptr) << identifier;
    button->performClick();
  }

  std::shared_ptr<platform::PumpedMainExecutor> main;
  std::shared_ptr<testing::RecordingAlertPresenter> alerts = std::make_shared<testing::RecordingAlertPresenter>();
  testing::TempDir folder;
  std::unique_ptr<AppDelegate> delegate;
  std::shared_ptr<DataModel> model;
  std::shared_ptr<GPSCoordinateComponent> gps;
  std::vector<std::pair<std::string, std::shared_ptr<IPTCLocationComponent>>> editors;
  std::shared_ptr<PinnedLocationPanel> panel;
  std::shared_ptr<SidebarListeners> listeners;
};

// HEIC and QuickTime files take no IPTC: their location fields live in XMP alone, and are read
// back from there.
struct MediaFile {
  std::string fixture;
  std::string name;
};
const std::vector<MediaFile> files{{"media/photo.jpg", "photo.jpg"},
                                   {"media/alpha.png", "alpha.png"},
                                   {"media/photo.heic", "photo.heic"},
                                   {"quicktime_gps.mov", "clip.mov"}};

// Typing coordinates and Return in the latitude field (the change manager's road), then typing
// the four fields with each editor's Apply (the direct road through the write script).
TEST_F(ApplyToFilesTest, EditorsWriteCoordinatesAndLocationFieldsIntoEveryCopy) {
  const std::map<std::string, std::string> typed{
      {"Sub-location", "Tour Eiffel"}, {"City", "Paris"}, {"Province-State", "Île-de-France"}, {"Country", "France"}};
  for (const auto& [fixture, name] : files) {
    SCOPED_TRACE(name);
    const auto node = copyOf(fixture, name);
    model->selectedNodes->setValue({node});
    settle();

    gps->longitudeField->userEditedText("2.294481");
    gps->latitudeField->userEditedText("48 51 30.13 N");
    gps->latitudeField->userCommand(platform::TextCommand::insertNewline);
    settle();
    expectCoordinate(node->absolutePath, 48.858369, 2.294481);
    EXPECT_EQ(gps->latitudeField->stringValue(), "+48.858369");
    EXPECT_FALSE(gps->applyButton->isEnabled()) << "the written value is the one on disk";

    for (const auto& [field, editor] : editors) {
      editor->fakeComboBoxField->userEditedText(typed.at(field));
      ASSERT_TRUE(editor->applyButton->isEnabled()) << field;
      editor->applyButton->performClick();
    }
    settle();
    for (const auto& [field, editor] : editors) {
      expectField(node->absolutePath, field, typed.at(field));
      EXPECT_EQ(editor->currentValueOnDisk->value(), typed.at(field));
      EXPECT_FALSE(editor->applyButton->isEnabled()) << field;
    }
    expectTimeKept(node->absolutePath);
  }
  EXPECT_TRUE(alerts->alerts.empty()) << alerts->alerts.front().informativeText;
}

// A pin dropped where the files should be: the reverse geocoder proposes its location fields, the
// panel's Apply buttons queue the coordinate and the fields through the change manager, and once
// the files are read again the IPTC editors propose the same place from the written position.
TEST_F(ApplyToFilesTest, PinnedPanelAppliesThePinAndItsProposedPlaceToEveryCopy) {
  std::vector<std::shared_ptr<Node>> nodes;
  for (const auto& file : files) nodes.push_back(copyOf(file.fixture, file.name));
  model->selectedNodes->setValue(nodes);
  settle();

  listeners->addPinUsingCurrentFlagWorkflow({-33.8568, 151.2153}, false);
  // The geocoder answers off the main queue: first for the new pin, then for the pinned fields.
  ASSERT_TRUE(main->runUntil([this] { return model->pins->value().size() == 1; }, 120));
  settle();
  ASSERT_TRUE(main->runUntil([this] { return !model->pinnedLocationCountry->value().empty(); }, 120));
  EXPECT_EQ(model->pinnedLocationRegion->value(), "New South Wales");
  EXPECT_EQ(model->pinnedLocationCountry->value(), "Australia");
  EXPECT_FALSE(model->pinnedLocationCity->value().empty());
  const std::map<std::string, std::string> pinned{{"Sub-location", model->pinnedSublocationName->value()},
                                                  {"City", model->pinnedLocationCity->value()},
                                                  {"Province-State", model->pinnedLocationRegion->value()},
                                                  {"Country", model->pinnedLocationCountry->value()}};

  for (const char* button : {"applyGPSButton", "applySublocationButton", "applyCityButton", "applyProvinceButton",
                             "applyCountryButton"}) {
    clickPanelButton(button);
  }
  settle();
  for (const auto& node : nodes) {
    SCOPED_TRACE(node->name);
    expectCoordinate(node->absolutePath, -33.8568, 151.2153);
    for (const auto& [field, text] : pinned) {
      if (!text.empty()) expectField(node->absolutePath, field, text);
    }
    expectTimeKept(node->absolutePath);
  }
  EXPECT_EQ(gps->latitudeField->stringValue(), "-33.856800");
  EXPECT_EQ(delegate->countryComponent->fakeComboBoxField->stringValue(), "Australia");

  // Proposals from the files' new position: the region and the country the geocoder named.
  for (const auto& [editor, proposal] : std::vector<std::pair<std::shared_ptr<IPTCLocationComponent>, std::string>>{
           {delegate->regionComponent, "New South Wales"}, {delegate->countryComponent, "Australia"}}) {
    const auto& items = editor->fakeComboBoxButtonBrick->menu()->items();
    ASSERT_GE(items.size(), 2u) << editor->label;
    EXPECT_EQ(items[0]->title(), "Proposed Values:");
    EXPECT_EQ(items[1]->title(), proposal);
  }
  EXPECT_TRUE(alerts->alerts.empty()) << alerts->alerts.front().informativeText;
}

// While a direct write's file is read again, the typed value stays, still uncommitted; once the
// new value is read it is the value on disk and Apply rests.
TEST_F(ApplyToFilesTest, DirectApplyKeepsTheTypedValueUntilTheFileIsReadAgain) {
  const auto node = copyOf("media/photo.jpg", "photo.jpg");
  model->selectedNodes->setValue({node});
  settle();
  const auto& city = delegate->cityComponent;
  ASSERT_EQ(city->currentValueOnDisk->value(), "Rio de Janeiro");
  city->fakeComboBoxField->userEditedText("Niterói");
  {
    testing::QueueHold hold;  // the read after the write waits
    city->applyButton->performClick();
    ASSERT_TRUE(main->runUntil([] { return !DirectTagWriter::hasPendingWrites(); }, 120));
    EXPECT_EQ(value(tags(node->absolutePath), "IPTC:City"), "Niterói") << "written without the queue";
    EXPECT_EQ(city->fakeComboBoxField->stringValue(), "Niterói");
    EXPECT_EQ(city->currentValueOnDisk->value(), "Rio de Janeiro");
    EXPECT_EQ(city->fakeComboBoxField->textColor(), platform::Color::named("UncommittedTextColor"));
    EXPECT_TRUE(city->applyButton->isEnabled());
  }
  settle();
  EXPECT_EQ(city->currentValueOnDisk->value(), "Niterói");
  EXPECT_EQ(city->fakeComboBoxField->textColor(), platform::Color::labelColor());
  EXPECT_FALSE(city->applyButton->isEnabled());
  expectTimeKept(node->absolutePath);
}

}  // namespace
}  // namespace pellora

namespace pellora {
namespace {
// The pinned panel proposes for a position the places that the IPTC editors (and the item table)
// propose for a file at that position, by one rule: the nearest place within 50 km (a
// neighbourhood as the sub-location of its city), and nothing farther out, where ExifTool's own
// geolocation would name Am Timan, Chad, 51.8 km away, or Papatowai, New Zealand, 3,480 km away.
TEST_F(ApplyToFilesTest, ThePinnedPanelProposesThePlaceTheEditorsProposeForTheSamePosition) {
  struct Case {
    const char* what;
    double latitude, longitude;
    std::map<std::string, std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a neighbourhood of a city", 40.6584, -73.9934,
       {{"Sub-location", "Park Slope"}, {"City", "Kings"}, {"Province-State", "New York"}, {"Country", "United States"}}},
      {"51.8 km from the nearest place", 10.577869, 20.258191,
       {{"Sub-location", ""}, {"City", ""}, {"Province-State", ""}, {"Country", ""}}},
      {"McMurdo Station", -77.84, 166.69, {{"Sub-location", ""}, {"City", ""}, {"Province-State", ""}, {"Country", ""}}},
  };
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (folder / (std::to_string(++count) + ".jpg")).string();
    fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "media/photo.jpg", path);
    int status = -1;
    testing::run(testing::exiftool(),
                 {"-q", "-overwrite_original", "-GPSLatitude=" + std::to_string(std::fabs(c.latitude)),
                  std::string("-GPSLatitudeRef=") + (c.latitude < 0 ? "S" : "N"),
                  "-GPSLongitude=" + std::to_string(std::fabs(c.longitude)),
                  std::string("-GPSLongitudeRef=") + (c.longitude < 0 ? "W" : "E"), path},
                 &status);
    ASSERT_EQ(status, 0);
    model->selectedNodes->setValue({FileNode::make(fs::path(path).filename().string(), path, "")});
    settle();
    model->pinnedLatitudeString->setValue(signedSixDecimals(c.latitude));
    model->pinnedLongitudeString->setValue(signedSixDecimals(c.longitude));
    // The geocoder answers in the order asked: once a later question is answered, the pin's has been.
    bool later = false;
    platform::Geocoder().reverseGeocodeLocation({0, -30}, [&](const auto&) { later = true; });
    ASSERT_TRUE(main->runUntil([&] { return later; }, 120));
    settle();

    const std::map<std::string, std::string> pinned{{"Sub-location", model->pinnedSublocationName->value()},
                                                    {"City", model->pinnedLocationCity->value()},
                                                    {"Province-State", model->pinnedLocationRegion->value()},
                                                    {"Country", model->pinnedLocationCountry->value()}};
    EXPECT_EQ(pinned, c.expected);
    for (const auto& [field, editor] : editors) {
      const auto& items = editor->fakeComboBoxButtonBrick->menu()->items();
      const auto header = std::find_if(items.begin(), items.end(),
                                       [](const auto& item) { return item->title() == "Proposed Values:"; });
      if (c.expected.at(field).empty()) {
        EXPECT_EQ(header, items.end()) << field << ": a place is proposed";
        continue;
      }
      ASSERT_NE(header, items.end()) << field;
      ASSERT_NE(header + 1, items.end()) << field;
      EXPECT_EQ((*(header + 1))->title(), c.expected.at(field)) << field;
    }
  }
}

}  // namespace
}  // namespace pellora
