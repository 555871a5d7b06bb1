/*
 * Tests the location data model against a standard defaults store redirected to a temporary file.
 * Stored settings, their registered defaults, restarts, outside writes and snapshots go through
 * that one store; SetUp clears every stored key first, so each test starts from the registered
 * defaults. Pins live only in the model: stepping, deleting and the pinned texts are checked
 * through the model's values and listeners. Free tests cover the decimal-text helpers, which keep
 * GPS numbers readable and exact, and the raw conversions of the model's enumerations and the pin
 * comparison.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "location/DataModel.h"
#include "location/DecimalText.h"
#include "location/LocationHelper.h"
#include "platform/core/UserDefaults.h"

using namespace pellora;
using platform::DefaultsValue;
using platform::UserDefaults;

namespace {
// This program's standard defaults live in a temporary folder, removed at exit after their last save.
std::filesystem::path defaultsFolder;
// defaultsFolder is filled as a side effect of this initializer. It names the folder that mkdtemp
// created from the XXXXXX pattern, and the atexit handler removes it after the program's last
// save.
const std::filesystem::path defaultsFile = [] {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-model-XXXXXX").string();
  defaultsFolder = ::mkdtemp(pattern.data());
  std::atexit([] { std::filesystem::remove_all(defaultsFolder); });
  ::setenv("PELLORA_DEFAULTS", (defaultsFolder / "defaults.json").c_str(), 1);
  return defaultsFolder / "defaults.json";
}();

UserDefaults& store() { return UserDefaults::standard(); }

// Every stored setting with its key and registered default.
const std::vector<std::pair<std::string, DefaultsValue>> storedDefaults = {
    {"processFiles", true},
    {"processFolders", true},
    {"prodcessSubfolders", false},
    {"outputFormat", 0},
    {"includeColumnTitlesMode", 0},
    {"quoteStrings", true},
    {"boolValuesMode", 0},
    {"nullValuesMode", 0},
    {"dateFormatMode", 0},
    {"multiLineMode", 0},
    {"linebreaksMode", 0},
    {"encodingMode", 0},
    {"htmlIndentationMode", 1},
    {"htmlColumnIdHeaderMode", 0},
    {"htmlColumnClassMode", 0},
    {"jsonIndentationMode", 1},
    {"jsonDateFormatMode", 1},
    {"infoPaneCategory", 0},
    {"infoPaneHeight", 200.0},
    {"infoPaneIsCollapsed", false},
    {"previewMode", 0},
    {"Columns", std::vector<std::string>{"name", "absolute_path"}},
};

class DataModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "Sources" has no registered default, so it is removed separately; the fresh-store test
    // expects it to be absent.
    for (const auto& [key, value] : storedDefaults) store().remove(key);
    store().remove("Sources");
  }
};

Pin pin(std::string name, double latitude, double longitude) {
  // std::to_string prints a double with six decimals, so latitude 48.8738 gives the sublocation
  // "sub 48.873800".
  return Pin{std::move(name), latitude, longitude, "sub " + std::to_string(latitude), "city", "region", "country"};
}

// The model with three pins and the given current index.
void addThreePins(DataModel& model, std::int64_t current) {
  // The pins sit at indices 0 to 2 as "Pin 1" to "Pin 3". Setting hasPins by hand matches the
  // model's state after real pins were added.
  model.pins->setValue({pin("Pin 1", 1, 10), pin("Pin 2", 2, 20), pin("Pin 3", 3, 30)});
  model.hasPins->setValue(true);
  model.currentPinIndex->setValue(current);
}

// The order matches the pin display order checked below: name, the two coordinates, then the four
// location fields.
std::vector<std::string> pinnedTexts(const DataModel& model) {
  return {model.currentPinName->value(),        model.pinnedLatitudeString->value(),
          model.pinnedLongitudeString->value(), model.pinnedSublocationName->value(),
          model.pinnedLocationCity->value(),    model.pinnedLocationRegion->value(),
          model.pinnedLocationCountry->value()};
}
}  // namespace

TEST_F(DataModelTest, FreshStoreRegistersEveryDefaultUnderItsKey) {
  DataModel model;
  for (const auto& [key, value] : storedDefaults) {
    EXPECT_EQ(store().object(key), value) << key;
  }
  EXPECT_FALSE(store().object("Sources"));
  // Reading the file directly shows that registering defaults writes nothing to it; only values
  // that are set get saved.
  EXPECT_FALSE(UserDefaults(defaultsFile).object("processFiles")) << "defaults are never saved";

  EXPECT_EQ(model.stepperMode->value(), StepperMode::inactive);
  EXPECT_EQ(model.stepperLabel->value(), "Whatever");
  EXPECT_EQ(model.currentPinIndex->value(), -1);
  EXPECT_EQ(model.currentPinName->value(), "No Pin");
  EXPECT_FALSE(model.hasPins->value());
  EXPECT_FALSE(model.processSubFolders->value());
  EXPECT_EQ(model.outputFormat->value(), OutputFormatIndexEnum::CSV);
  EXPECT_EQ(model.infoPaneHeight->value(), 200.0);
  EXPECT_TRUE(model.waitingForData->value());
  EXPECT_FALSE(model.showTagTableView->value());

  // Fields not named keep their default-initialized values. The sort modes and indentation modes
  // are the ones a fresh store yields.
  const DataModelSnapshot expected{.outputFormat = OutputFormatIndexEnum::CSV,
                                   .firstSortMode = SortMode::nameAndSequenceAscending,
                                   .secondSortMode = SortMode::nameAndSequenceAscending,
                                   .quoteStrings = true,
                                   .htmlIndentationMode = 1,
                                   .jsonIndentationMode = 1,
                                   .jsonDateFormatMode = 1,
                                   .sourceList = {},
                                   .columnList = {"name", "absolute_path"}};
  EXPECT_EQ(model.createSnapshot(), expected);
}

TEST_F(DataModelTest, StoredSettingsSurviveARestartThroughTheDefaultsFile) {
  {
    DataModel model;
    model.processSubFolders->setValue(true);
    model.outputFormat->setValue(OutputFormatIndexEnum::JSON);
    model.jsonIndentationMode->setValue(0);
    model.infoPaneHeight->setValue(321.5);
    model.previewMode->setValue(3);
    // Saving is forced here so the file holds the values before another reader opens it.
    ASSERT_TRUE(store().synchronize());
  }
  // What another launch reads from the file.
  UserDefaults relaunched(defaultsFile);
  // The model's processSubFolders setting is stored under the key "prodcessSubfolders", and JSON
  // is stored as its raw value 5.
  EXPECT_EQ(relaunched.object("prodcessSubfolders"), DefaultsValue(true));
  EXPECT_EQ(relaunched.object("outputFormat"), DefaultsValue(5));
  EXPECT_EQ(relaunched.object("jsonIndentationMode"), DefaultsValue(0));
  EXPECT_EQ(relaunched.object("infoPaneHeight"), DefaultsValue(321.5));

  DataModel again;
  EXPECT_TRUE(again.processSubFolders->value());
  EXPECT_EQ(again.outputFormat->value(), OutputFormatIndexEnum::JSON);
  EXPECT_EQ(again.jsonIndentationMode->value(), 0);
  EXPECT_EQ(again.previewMode->value(), 3);
  // Pins are never stored, so a new model shows "No Pin" even after a restart.
  EXPECT_EQ(again.currentPinName->value(), "No Pin") << "pins live only in memory";
}

TEST_F(DataModelTest, AStoredKeyWrittenElsewhereReachesTheModelsListeners) {
  DataModel model;
  std::vector<bool> heard;
  model.quoteStrings->addColdListener([&](bool value) { heard.push_back(value); });
  // A write that bypasses the model still reaches its listeners and its snapshot, because both
  // read the one shared store.
  store().set("quoteStrings", false);
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_FALSE(model.createSnapshot().quoteStrings);
}

TEST_F(DataModelTest, AStoredOutputFormatThatNamesNoFormatReadsAsCSV) {
  DataModel model;
  // An out-of-range number, a negative one, a string and a double all read as CSV. The valid raw
  // value 4 reads as CopyToExcel.
  for (const DefaultsValue& stored : {DefaultsValue(9), DefaultsValue(-1), DefaultsValue("abc"), DefaultsValue(2.5)}) {
    store().set("outputFormat", stored);
    EXPECT_EQ(model.outputFormat->value(), OutputFormatIndexEnum::CSV);
  }
  store().set("outputFormat", 4);
  EXPECT_EQ(model.outputFormat->value(), OutputFormatIndexEnum::CopyToExcel);
}

TEST_F(DataModelTest, ASnapshotKeepsTheValuesOfItsMomentAndReadsTheStoredLists) {
  DataModel model;
  store().set("Sources", std::vector<std::string>{"/photos/b", "/photos/a"});
  store().set("Columns", std::vector<std::string>{"City", "name"});
  model.outputFormat->setValue(OutputFormatIndexEnum::HTML);
  model.firstSortMode->setValue(SortMode::cityAscending);
  model.dateFormatMode->setValue(2);
  const DataModelSnapshot taken = model.createSnapshot();
  // The copy is taken before the model changes; taken still equals copy afterwards, so the
  // snapshot shares no state with the model.
  const DataModelSnapshot copy = taken;

  model.outputFormat->setValue(OutputFormatIndexEnum::TSV);
  model.firstSortMode->setValue(SortMode::sizeDescending);
  model.dateFormatMode->setValue(0);
  store().set("Sources", std::vector<std::string>{"/elsewhere"});
  EXPECT_EQ(taken, copy);
  EXPECT_EQ(taken.outputFormat, OutputFormatIndexEnum::HTML);
  EXPECT_EQ(taken.firstSortMode, SortMode::cityAscending);
  EXPECT_EQ(taken.dateFormatMode, 2);
  EXPECT_EQ(taken.sourceList, (std::vector<std::string>{"/photos/b", "/photos/a"}));
  EXPECT_EQ(taken.columnList, (std::vector<std::string>{"City", "name"}));

  // A stored list that is not a list of strings reads as empty.
  store().set("Columns", DefaultsValue::List{DefaultsValue("name"), DefaultsValue(3)});
  EXPECT_TRUE(model.createSnapshot().columnList.empty());
}

TEST_F(DataModelTest, PinSteppingFollowsTheCurrentIndex) {
  struct Case {
    const char* what;
    int pinCount;  // 0 or 3
    std::int64_t startIndex;
    // The operation under test is a member function pointer, called on each fresh model below.
    void (DataModel::*operation)();
    std::int64_t expectedIndex;
    std::string expectedName;
  };
  const std::vector<Case> cases = {
      {"next without pins", 0, -1, &DataModel::selectNextPin, -1, "No Pin"},
      {"previous without pins", 0, -1, &DataModel::selectPreviousPin, -1, "No Pin"},
      {"delete without pins", 0, -1, &DataModel::deleteCurrentPin, -1, "No Pin"},
      {"next from none", 3, -1, &DataModel::selectNextPin, 0, "Pin 1"},
      {"previous from none", 3, -1, &DataModel::selectPreviousPin, 2, "Pin 3"},
      {"next wraps", 3, 2, &DataModel::selectNextPin, 0, "Pin 1"},
      {"previous from first", 3, 0, &DataModel::selectPreviousPin, 2, "Pin 3"},
      {"previous steps back", 3, 2, &DataModel::selectPreviousPin, 1, "Pin 2"},
      {"delete the middle", 3, 1, &DataModel::deleteCurrentPin, 1, "Pin 3"},
      {"delete the last", 3, 2, &DataModel::deleteCurrentPin, 1, "Pin 2"},
      {"delete with no current pin", 3, -1, &DataModel::deleteCurrentPin, -1, "No Pin"},
      {"delete with a stale index", 3, 7, &DataModel::deleteCurrentPin, 7, "No Pin"},
  };
  // Each case gets a new model, so pins and indices never carry over from one case to the next.
  for (const Case& c : cases) {
    DataModel model;
    if (c.pinCount == 3) addThreePins(model, c.startIndex);
    const auto pinsBefore = model.pins->value().size();
    (model.*c.operation)();
    EXPECT_EQ(model.currentPinIndex->value(), c.expectedIndex) << c.what;
    EXPECT_EQ(model.currentPinName->value(), c.expectedName) << c.what;
    // A deletion removes a pin only where a pin remains named afterwards. The "no current pin" and
    // stale-index cases keep all three pins, and the stale index 7 stays as it was.
    const bool deleted = c.operation == &DataModel::deleteCurrentPin && c.expectedName != "No Pin";
    EXPECT_EQ(model.pins->value().size(), deleted ? pinsBefore - 1 : pinsBefore) << c.what;
  }
}

TEST_F(DataModelTest, DeletingTheOnlyPinClearsThePinnedTexts) {
  DataModel model;
  model.pins->setValue({pin("Pin 1", 48.8738, 2.295)});
  model.hasPins->setValue(true);
  model.currentPinIndex->setValue(0);
  // updateCurrentPinDisplay fills the pinned texts from the current pin; 48.8738 shows as
  // "+48.873800".
  model.updateCurrentPinDisplay();
  EXPECT_EQ(pinnedTexts(model),
            (std::vector<std::string>{"Pin 1", "+48.873800", "+2.295000", "sub 48.873800", "city", "region", "country"}));

  std::vector<bool> hasPinsHeard;
  model.hasPins->addColdListener([&](bool value) { hasPinsHeard.push_back(value); });
  // Deleting the last pin reports hasPins false once, sets the index to -1 and blanks every pinned
  // text except the name, which becomes "No Pin".
  model.deleteCurrentPin();
  EXPECT_TRUE(model.pins->value().empty());
  EXPECT_EQ(hasPinsHeard, std::vector<bool>{false});
  EXPECT_EQ(model.currentPinIndex->value(), -1);
  EXPECT_EQ(pinnedTexts(model), (std::vector<std::string>{"No Pin", "", "", "", "", "", ""}));
}

// The pinned panel shows a pin's coordinates as precisely as the editors show a file's: six
// decimals, never the seventeen digits of a point picked on the map.
TEST_F(DataModelTest, APinsCoordinatesShowWithTheEditorsPrecision) {
  // Each longitude is the negated latitude; -0.0000001 is too small for six decimals, so it keeps
  // its digits rather than rounding to zero. Both texts must equal what LocationHelper's
  // formatToNormalizedDecimal gives.
  const std::vector<std::pair<double, std::string>> cases = {
      {40.46783294111323, "+40.467833"}, {-3.7038, "-3.703800"}, {0.0, "+0.000000"}, {-0.0000001, "-0.0000001"},
  };
  for (const auto& [coordinate, shown] : cases) {
    DataModel model;
    model.pins->setValue({pin("Pin 1", coordinate, -coordinate)});
    model.currentPinIndex->setValue(0);
    model.updateCurrentPinDisplay();
    EXPECT_EQ(model.pinnedLatitudeString->value(), shown);
    EXPECT_EQ(model.pinnedLatitudeString->value(), LocationHelper::shared().formatToNormalizedDecimal(coordinate));
    EXPECT_EQ(model.pinnedLongitudeString->value(), LocationHelper::shared().formatToNormalizedDecimal(-coordinate));
  }
}

TEST_F(DataModelTest, PinDisplayAssignsItsTextsInOrder) {
  DataModel model;
  addThreePins(model, 1);
  std::vector<std::string> order;
  // Each recorder appends its own name when its value is assigned, so the vector records the order
  // of assignment.
  const auto record = [&](const char* name) { return [&order, name](const std::string&) { order.push_back(name); }; };
  model.currentPinName->addColdListener(record("name"));
  model.pinnedLatitudeString->addColdListener(record("latitude"));
  model.pinnedLongitudeString->addColdListener(record("longitude"));
  model.pinnedSublocationName->addColdListener(record("sublocation"));
  model.pinnedLocationCity->addColdListener(record("city"));
  model.pinnedLocationRegion->addColdListener(record("region"));
  model.pinnedLocationCountry->addColdListener(record("country"));
  model.updateCurrentPinDisplay();
  EXPECT_EQ(order, (std::vector<std::string>{"name", "latitude", "longitude", "sublocation", "city", "region",
                                             "country"}));
}

// Whole numbers keep a ".0". Values such as 0.00001 use exponent form where it is shortest, and
// 0.1 + 0.2 needs all seventeen digits to read back exactly.
TEST(DecimalText, IsTheShortestTextThatReadsBackWithAFractionDigit) {
  const std::vector<std::pair<double, std::string>> cases = {
      {48.8738, "48.8738"},  {48.0, "48.0"},     {0.00001, "1e-05"},   {0.0001, "0.0001"},
      {-2.3, "-2.3"},        {0.0, "0.0"},       {-0.0, "-0.0"},       {-33.8688, "-33.8688"},
      {1e300, "1e+300"},     {0.1 + 0.2, "0.30000000000000004"},       {180.0, "180.0"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(shortestDecimalText(value), text) << text;
  // NaN is checked apart, since it never compares equal to itself.
  EXPECT_EQ(shortestDecimalText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// As short, but never in exponent form.
TEST(DecimalText, PlainFormHasNoExponentAndReadsBack) {
  const std::vector<std::pair<double, std::string>> cases = {
      {9.268892742397838e-05, "0.00009268892742397838"}, {-0.0000001, "-0.0000001"}, {0.0001, "0.0001"},
      {48.8738, "48.8738"}, {-2.0, "-2.0"}, {0.0, "0.0"}, {180.0, "180.0"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(shortestPlainDecimalText(value), text) << text;
    // Reading the text back with std::stod must give the same double, so no digit was lost in the
    // plain form.
    EXPECT_EQ(std::stod(text), value) << text;
  }
}

// ExifTool's text of a GPS number as the info pane shows it: exponent forms become plain decimals,
// every other text stays as written.
TEST(DecimalText, ExifToolsExponentFormsAreShownPlain) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1e-05", "0.00001"}, {"-1e-07", "-0.0000001"}, {"2.5E-6", "0.0000025"}, {"1e2", "100"},
      {"48.8566", "48.8566"}, {"-0.5", "-0.5"}, {"48", "48"}, {"North", "North"}, {"East", "East"},
      {"1e+300", "1e+300"}, {"", ""}, {"12 m Above Sea Level", "12 m Above Sea Level"},
  };
  // Exponent forms such as "1e-05" and "2.5E-6" become plain decimals. Plain numbers, words, an
  // empty text, a text with units, and "1e+300" stay as written.
  for (const auto& [text, shown] : cases) EXPECT_EQ(plainDecimalText(text), shown) << text;
}

TEST_F(DataModelTest, PreviewTabIndexWaitsForDataThenFollowsThePreviewMode) {
  DataModel model;
  std::vector<std::int64_t> heard;
  // A hot listener also hears the value it is added with, so four entries are recorded for three
  // assignments. Mode 1 gives tab 2 (the map) once data is no longer awaited, and mode 3 gives tab
  // 4.
  model.previewTabIndex->addHotListener([&](std::int64_t index) { heard.push_back(index); });
  model.previewMode->setValue(1);
  EXPECT_EQ(model.previewTabIndex->value(), 0) << "data is still awaited";
  model.waitingForData->setValue(false);
  EXPECT_EQ(model.previewTabIndex->value(), rawValue(PreviewTab::map));
  model.previewMode->setValue(3);
  EXPECT_EQ(heard, (std::vector<std::int64_t>{0, 0, 2, 4}));

  // Stored previewMode values that name no tab, the largest int64 and -4, both fall back to the
  // items tab.
  store().set("previewMode", std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(model.previewTabIndex->value(), rawValue(PreviewTab::items)) << "a mode naming no tab shows the items";
  store().set("previewMode", -4);
  EXPECT_EQ(model.previewTabIndex->value(), rawValue(PreviewTab::items));
}

TEST(ModelValueTypes, EnumerationsAndPinsCompareAsStored) {
  EXPECT_EQ(makePreviewTab(4), PreviewTab::combinedHorizontal);
  // makePreviewTab gives nothing for a value outside the tabs, above 4 or below 0.
  EXPECT_FALSE(makePreviewTab(5));
  EXPECT_FALSE(makePreviewTab(-1));
  EXPECT_EQ(rawValue(StepperMode::city), 4);
  EXPECT_EQ(makeStepperMode(2), StepperMode::province);
  EXPECT_EQ(RawRepresentation<OutputFormatIndexEnum>::rawValue(OutputFormatIndexEnum::JSON), 5);

  Pin a{"Pin 1", 48.8, 2.3, "Arc", "Paris", "Île-de-France", "France"};
  Pin b{"Pin 1", 48.8, 2.3, "", "", "", ""};
  // Pins compare by name and coordinates only; the four location strings differ here, but a and b
  // are still equal.
  EXPECT_EQ(a, b) << "the location fields take no part";
  b.longitude = 2.31;
  EXPECT_NE(a, b);
}
