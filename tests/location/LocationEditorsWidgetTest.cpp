// The GPS and city editors as a user works them, on their real widgets in a window: keys typed one
// by one, pastes, Return, Tab and leaving a field, the buttons and the proposals menu, and a file's
// read arriving while the user types. Writes go to recording writers (the queued path through the
// change manager and a write engine, the direct path through the editors' own writer); the last
// tests write real files with the write script and read them again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "WriteTestSupport.h"
#include "EventLoopWaiting.h"
#include "../core/TempDir.h"
#include "ExifToolReadBack.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/MultiNodeCombinedValuesRequest.h"
#include "location/ChangeManager.h"
#include "location/DataModel.h"
#include "location/DirectTagWriter.h"
#include "location/ExifWriteManager.h"
#include "views/editors/GPSCoordinateComponent.h"
#include "views/editors/IPTCLocationComponent.h"
#include "views/map/PinnedLocationPanel.h"
#include "location/WriteEngine.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "readers/DataCoordinator.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/FakeComboBoxButton.h"
#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/bricks/SingleLineLabel.h"
#include "toolkit/bricks/SmartTextField.h"
#include "toolkit/bricks/Wall.h"

using namespace pellora;
using pellora::testing::waitUntil;
using Pairs = std::vector<std::string>;

namespace {
// The value written for the tag, or none.
std::optional<std::string> written(const Pairs& pairs, const std::string& tag) {
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] == tag) return pairs[i + 1];
  }
  return std::nullopt;
}

class LocationEditorsWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Alert::installPresenter(alerts);
    DirectTagWriter::installWriteFile([this](const std::string& path, const Pairs& pairs, std::string* message) {
      return direct.write(path, pairs, message);
    });
    WriteEngine::Environment environment;
    environment.writeFile = [this](const std::string& path, const Pairs& pairs, std::string* message) {
      return queued.write(path, pairs, message);
    };
    environment.readAgain = [](const std::shared_ptr<Node>&) {};
    engine = WriteEngine::make(environment);
    ChangeManager::Context context;
    context.model = [this] { return model; };
    context.currentInterfaceCoordinates = [this] {
      return std::pair{gps->currentLatitudeInInterface->value(), gps->currentLongitudeInInterface->value()};
    };
    context.setInterfaceCoordinates = [this](const std::string& latitude, const std::string& longitude) {
      gps->setInterfaceCoordinates(latitude, longitude);
    };
    context.engine = engine;
    ChangeManager::install(context);

    gps->buildStaticFragment();
    city->buildStaticFragment();
    gps->configureListeners();
    city->configureListeners();
    auto stack = std::make_shared<platform::StackView>();
    stack->setOrientation(platform::Orientation::vertical);
    stack->setAlignment(platform::LayoutAttribute::leading);
    stack->setSpacing(0);
    stack->addArrangedSubview(gps->staticFragment);
    stack->addArrangedSubview(city->staticFragment);
    window.setContentView(stack);
    window.makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowActive(platform::WindowHost::of(window)));
  }
  void TearDown() override {
    window.orderOut();
    // Held writes go on, and every write ends before the writers it calls go with the fixture.
    direct.release();
    queued.release();
    pellora::testing::endUnlessWritesEnded(
        waitUntil([&] { return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites(); }));
    ChangeManager::install({});
    DirectTagWriter::installWriteFile({});
    platform::Alert::installPresenter(nullptr);
    DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
  }

  // A file whose location the store holds as read.
  std::shared_ptr<Node> file(const std::string& latitude, const std::string& longitude, const std::string& cityName = "") {
    const std::string path = pellora::testing::missingFile("a.jpg");
    auto& store = MetadataStorage::shared();
    if (!latitude.empty()) store.storeString(path, MetadataSource::exifTool, "GPSLatitude#", latitude);
    if (!longitude.empty()) store.storeString(path, MetadataSource::exifTool, "GPSLongitude#", longitude);
    if (!cityName.empty()) store.storeString(path, MetadataSource::exifTool, "City", cityName);
    store.storeBoolValue(path, MetadataSource::exifTool, "retrieved", true);
    return FileNode::make("a.jpg", path, "a.jpg");
  }
  // Selects the files and waits until both editors show what the files hold.
  void select(std::vector<std::shared_ptr<Node>> nodes, const std::string& latitude, const std::string& cityName = "") {
    model->selectedNodes->setValue(std::move(nodes));
    ASSERT_TRUE(waitUntil([&] {
      return gps->valuesRequests.selectionShown() && city->valuesRequests.selectionShown() &&
             gps->latitudeField->stringValue() == latitude && city->fakeComboBoxField->stringValue() == cityName;
    })) << gps->latitudeField->stringValue() << " " << city->fakeComboBoxField->stringValue();
  }
  static QLineEdit* edit(const std::shared_ptr<SmartTextField>& field) {
    return static_cast<QLineEdit*>(platform::ControlPeer::of(*field)->controlWidget());
  }
  static QWidget* widget(const std::shared_ptr<PushButtonBrick>& button) {
    return platform::ControlPeer::of(*button)->controlWidget();
  }
  // Each key goes where the keyboard is when it is pressed, as a user's keys do.
  static void typeWhereTheKeyboardIs(const std::string& keys) {
    for (const QChar character : QString::fromStdString(keys)) {
      QWidget* target = QApplication::focusWidget();
      ASSERT_NE(target, nullptr);
      QTest::keyClicks(target, QString(character));
    }
  }
  // Puts the keyboard in the field with its text selected, as a click and Ctrl+A would.
  void focus(const std::shared_ptr<SmartTextField>& field) {
    QTest::mouseClick(edit(field), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return edit(field)->hasFocus(); }));
    edit(field)->selectAll();
  }

  std::shared_ptr<DataModel> model = std::make_shared<DataModel>();
  std::shared_ptr<GPSCoordinateComponent> gps =
      std::make_shared<GPSCoordinateComponent>("GPS Location:", "nothing selected", [this] { return model; });
  // Its example value is no city of the tests, so waiting for a city waits for the editor's update.
  std::shared_ptr<IPTCLocationComponent> city = std::make_shared<IPTCLocationComponent>(
      "Example City", "nothing selected", "City:", "City", "computedCity", [this] { return model; });
  platform::Window window{platform::Size{400, 170}};
  std::shared_ptr<WriteEngine> engine;
  pellora::testing::RecordingWriter queued;
  pellora::testing::RecordingWriter direct;
  std::shared_ptr<pellora::testing::RecordingAlertPresenter> alerts =
      std::make_shared<pellora::testing::RecordingAlertPresenter>();
};

// A pair typed key by key is split as soon as it reads, as a pasted pair is: the latitude takes its
// normalized form, the longitude shows what is typed of it so far, and the keys go on in the
// longitude field, so that "45,76" splits at "45,7" and the 6 still follows the 7. The DMS line
// shows the pair at once. Return or leaving the field writes it (queued from the latitude, direct
// from the longitude); a pair that does not read in range is written nowhere.
TEST_F(LocationEditorsWidgetTest, APairTypedKeyByKeyIsSplitAsSoonAsItReads) {
  struct Case {
    bool intoLatitude;
    std::string keys;
    std::string latitudeTyped, longitudeTyped, dms;  // shown after the keys
    Qt::Key commit;
    std::string latitude, longitude;  // shown after the commit
    bool writes;
  };
  const std::vector<Case> cases = {
      {true, "10,5", "+10.000000", "5", "10°0'0.000\"N, 5°0'0.000\"E", Qt::Key_Return, "+10.000000", "+5.000000", true},
      {true, "45,76", "+45.000000", "76", "45°0'0.000\"N, 76°0'0.000\"E", Qt::Key_Tab, "+45.000000", "+76.000000", true},
      {false, "51.5, 12", "+51.500000", "12", "51°30'0.000\"N, 12°0'0.000\"E", Qt::Key_Return, "+51.500000",
       "+12.000000", true},
      {true, "-33.8568, 151.2153", "-33.856800", "151.2153", "33°51'24.480\"S, 151°12'55.080\"E", Qt::Key_Return,
       "-33.856800", "+151.215300", true},
      {true, "48 51 29.6 N", "48 51 29.6 N", "+2.000000", "48°51'29.600\"N, 2°0'0.000\"E", Qt::Key_Return,
       "+48.858222", "+2.000000", true},
      {true, "45, 200", "+45.000000", "200", "<Invalid>", Qt::Key_Return, "+45.000000", "200", false},
      {false, "48.85, 2.29x", "+48.850000", "2.29x", "<Invalid>", Qt::Key_Tab, "+48.850000", "2.29x", false},
      {true, "10,5x", "+10.000000", "5x", "<Invalid>", Qt::Key_Return, "+10.000000", "5x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    select({file("1", "2")}, "+1.000000");
    const std::size_t queuedBefore = queued.calls().size();
    const std::size_t directBefore = direct.calls().size();
    const auto& field = c.intoLatitude ? gps->latitudeField : gps->longitudeField;
    focus(field);
    typeWhereTheKeyboardIs(c.keys);
    EXPECT_EQ(gps->latitudeField->stringValue(), c.latitudeTyped);
    EXPECT_EQ(gps->longitudeField->stringValue(), c.longitudeTyped);
    EXPECT_EQ(edit(gps->longitudeField)->text().toStdString(), c.longitudeTyped);
    EXPECT_EQ(gps->coordinateDMS->value(), c.dms);
    const bool split = c.latitudeTyped != c.keys;
    EXPECT_EQ(edit(gps->longitudeField)->hasFocus(), split || !c.intoLatitude) << "the keys go on in the longitude";
    EXPECT_TRUE(direct.calls().size() == directBefore && queued.calls().size() == queuedBefore)
        << "nothing is written while the pair is typed";

    const bool inLatitude = edit(gps->latitudeField)->hasFocus();
    QTest::keyClick(QApplication::focusWidget(), c.commit);
    EXPECT_EQ(gps->latitudeField->stringValue(), c.latitude);
    EXPECT_EQ(gps->longitudeField->stringValue(), c.longitude);
    if (!c.writes) {
      EXPECT_FALSE(engine->hasPendingWrites());
      EXPECT_FALSE(gps->applyButton->isEnabled());
      EXPECT_EQ(queued.calls().size(), queuedBefore);
      EXPECT_EQ(direct.calls().size(), directBefore);
      continue;
    }
    // Return in the latitude field queues the write; Return or Tab in the longitude field writes directly.
    auto& writer = inLatitude ? queued : direct;
    const std::size_t before = inLatitude ? queuedBefore : directBefore;
    ASSERT_TRUE(waitUntil([&] { return writer.calls().size() > before; }));
    const Pairs pairs = writer.calls().back().pairs;
    EXPECT_EQ(written(pairs, "GPSLatitude#"), c.latitude);
    EXPECT_EQ(written(pairs, "GPSLongitude#"), c.longitude);
  }
}

// A field of only white space, typed or pasted, is an empty field: no position on the DMS line,
// nothing written from it, by Return in either field or by Apply, for one file or several.
TEST_F(LocationEditorsWidgetTest, AFieldOfOnlyWhiteSpaceIsAnEmptyField) {
  enum class Commit { latitudeReturn, longitudeReturn, applyClick };
  for (const bool pasted : {false, true}) {
    for (const int count : {1, 3}) {
      for (const Commit commit : {Commit::latitudeReturn, Commit::longitudeReturn, Commit::applyClick}) {
        SCOPED_TRACE(std::string(pasted ? "pasted, " : "typed, ") + std::to_string(count) + " files, commit " +
                     std::to_string(static_cast<int>(commit)));
        std::vector<std::shared_ptr<Node>> nodes;
        for (int i = 0; i < count; ++i) nodes.push_back(file("45.7624", "4.8272"));
        select(nodes, "+45.762400");
        const std::size_t queuedBefore = queued.calls().size();
        const std::size_t directBefore = direct.calls().size();
        const std::size_t alertsBefore = alerts->alerts.size();
        focus(gps->latitudeField);
        if (pasted) {
          QApplication::clipboard()->setText(QStringLiteral("   "));
          QTest::keyClick(edit(gps->latitudeField), Qt::Key_V, Qt::ControlModifier);
        } else {
          QTest::keyClicks(edit(gps->latitudeField), QStringLiteral("   "));
        }
        // Pasted, white space alone is the empty field at once; typed, it stays until committed.
        ASSERT_EQ(edit(gps->latitudeField)->text(), pasted ? QString() : QStringLiteral("   "));
        EXPECT_EQ(gps->coordinateDMS->value(), "") << "one empty field shows no position";
        EXPECT_FALSE(gps->applyButton->isEnabled());
        if (commit == Commit::latitudeReturn) {
          QTest::keyClick(edit(gps->latitudeField), Qt::Key_Return);
        } else {
          focus(gps->longitudeField);
          QTest::keyClicks(edit(gps->longitudeField), "20");
          EXPECT_EQ(gps->coordinateDMS->value(), "");
          if (commit == Commit::longitudeReturn) QTest::keyClick(edit(gps->longitudeField), Qt::Key_Return);
          if (commit == Commit::applyClick) QTest::mouseClick(widget(gps->applyButton), Qt::LeftButton);
        }
        EXPECT_EQ(gps->latitudeField->stringValue(), "") << "committed, white space is the empty field it is";
        EXPECT_EQ(gps->coordinateDMS->value(), "");
        EXPECT_FALSE(gps->applyButton->isEnabled());
        EXPECT_FALSE(engine->hasPendingWrites() || DirectTagWriter::hasPendingWrites());
        EXPECT_EQ(queued.calls().size(), queuedBefore);
        EXPECT_EQ(direct.calls().size(), directBefore);
        EXPECT_EQ(alerts->alerts.size(), alertsBefore);
      }
    }
  }
}

// ExifTool gives tiny values in exponent form ("-1e-07"): the editor shows them as plain decimals,
// a west or south value with its hemisphere.
TEST_F(LocationEditorsWidgetTest, TinyValuesShowAsPlainDecimalsInTheirHemisphere) {
  select({file("-1e-05", "-1e-07")}, "-0.000010");
  EXPECT_EQ(gps->longitudeField->stringValue(), "-0.0000001");
  EXPECT_EQ(gps->latitudeRef->value(), "S");
  EXPECT_EQ(gps->longitudeSign->value(), "-");
  EXPECT_EQ(gps->longitudeRef->value(), "W");
  EXPECT_EQ(gps->coordinateDMS->value(), "0°0'0.036\"S, 0°0'0.000\"W");
  EXPECT_FALSE(gps->applyButton->isEnabled()) << "the shown values are what the file holds";
}

// Into either field: over its text, into the field emptied first, and for a file without
// coordinates. The DMS and DMM lines follow at once.
TEST_F(LocationEditorsWidgetTest, APastedPairFillsBothFieldsAtOnce) {
  enum class Into { text, emptiedField, fileWithout };
  for (const bool intoLatitude : {true, false}) {
    for (const Into into : {Into::text, Into::emptiedField, Into::fileWithout}) {
      SCOPED_TRACE(std::string(intoLatitude ? "latitude " : "longitude ") + std::to_string(static_cast<int>(into)));
      if (into == Into::fileWithout) {
        select({file("", "")}, "");
      } else {
        select({file("1", "2")}, "+1.000000");
      }
      const auto& field = intoLatitude ? gps->latitudeField : gps->longitudeField;
      focus(field);
      if (into == Into::emptiedField) QTest::keyClick(edit(field), Qt::Key_Delete);
      QApplication::clipboard()->setText(QStringLiteral("48.8582, 2.2945"));
      QTest::keyClick(edit(field), Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(gps->latitudeField->stringValue(), "+48.858200");
      EXPECT_EQ(gps->longitudeField->stringValue(), "+2.294500");
      EXPECT_EQ(gps->coordinateDMM->value(), "48°51.49200'N, 2°17.67000'E");
      // Abandoned, so that the next round's selection does not write it.
      QTest::keyClick(edit(field), Qt::Key_Escape);
    }
  }
  EXPECT_TRUE(direct.calls().empty() && queued.calls().empty()) << "a paste writes nothing before the field is committed";
}

// What the lines under the boxes say of typed input: "<Invalid>" for a text that does not read or
// lies out of range, beside an empty field too; nothing while one field is empty beside a
// readable one (never taken as 0); the position otherwise.
TEST_F(LocationEditorsWidgetTest, TheDMSAndDMMLinesSayWhenTheInputIsInvalid) {
  struct Case {
    std::string latitude;
    bool longitudeEmptied;
    std::string dms, dmm;
  };
  const std::vector<Case> cases = {
      {"91", false, "<Invalid>", "<Invalid>"},
      {"abc", true, "<Invalid>", "<Invalid>"},
      {"-91", true, "<Invalid>", "<Invalid>"},
      {"48", true, "", ""},
      {"", true, "", ""},
      {"10.1", false, "10°6'0.000\"N, 2°0'0.000\"E", "10°6.00000'N, 2°0.00000'E"},
  };
  const auto shown = [&](const char* identifier) {
    for (const auto& view : gps->staticFragment->subviews()) {
      if (view->identifier() == identifier) return dynamic_cast<SingleLineLabel&>(*view).stringValue();
    }
    return std::string("(no ") + identifier + ")";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latitude + (c.longitudeEmptied ? " beside an empty longitude" : ""));
    select({file("1", "2")}, "+1.000000");
    if (c.longitudeEmptied) {
      focus(gps->longitudeField);
      QTest::keyClick(edit(gps->longitudeField), Qt::Key_Delete);
    }
    focus(gps->latitudeField);
    QTest::keyClick(edit(gps->latitudeField), Qt::Key_Delete);
    QTest::keyClicks(edit(gps->latitudeField), QString::fromStdString(c.latitude));
    EXPECT_EQ(shown("coordinateDMSLabel"), c.dms);
    EXPECT_EQ(shown("coordinateDMMLabel"), c.dmm);
    const bool position = c.dms != "<Invalid>" && !c.dms.empty();
    EXPECT_EQ(widget(gps->copyDMSButton)->isVisible(), position);
    EXPECT_EQ(gps->latitudeWall->layerBorderColor() == platform::Color::named("InvalidBorderColor"), c.dms == "<Invalid>");
  }
  EXPECT_TRUE(direct.calls().empty() && queued.calls().empty());
}

// A read of the selected file that arrives while the user types brings its values on disk and
// leaves what the user typed since the selection: a committed field and a field still being
// edited keep their text; a field the user has not touched takes the file's value.
TEST_F(LocationEditorsWidgetTest, AReadArrivingWhileTheUserTypesKeepsTheTypedText) {
  const std::string path = pellora::testing::missingFile("b.jpg");
  {
    pellora::testing::QueueHold hold;  // the file's read stays queued; the test delivers its values
    const auto pending = FileNode::make("b.jpg", path, "b.jpg");
    model->selectedNodes->setValue({pending});
    ASSERT_TRUE(waitUntil([&] { return gps->latitudeField->isEditable(); }));
    focus(gps->latitudeField);
    QTest::keyClicks(edit(gps->latitudeField), "48.85");
    QTest::keyClick(edit(gps->latitudeField), Qt::Key_Tab);
    focus(city->fakeComboBoxField);
    QTest::keyClicks(edit(city->fakeComboBoxField), "Lyon");
    EXPECT_TRUE(direct.calls().empty() && queued.calls().empty()) << "one coordinate alone is never written";

    auto& store = MetadataStorage::shared();
    store.storeString(path, MetadataSource::exifTool, "GPSLatitude#", "10");
    store.storeString(path, MetadataSource::exifTool, "GPSLongitude#", "20");
    store.storeString(path, MetadataSource::exifTool, "City", "Paris");
    store.storeBoolValue(path, MetadataSource::exifTool, "retrieved", true);
    pending->signalDataIsNowReady(MetadataSource::exifTool);
    ASSERT_TRUE(waitUntil([&] { return city->currentValueOnDisk->value() == "Paris"; }));
    ASSERT_TRUE(waitUntil([&] { return gps->currentLatitudeOnDisk->value() == "+10.000000"; }));
  }
  EXPECT_EQ(gps->latitudeField->stringValue(), "+48.850000");
  EXPECT_EQ(gps->longitudeField->stringValue(), "+20.000000");
  EXPECT_EQ(city->fakeComboBoxField->stringValue(), "Lyon");
  EXPECT_EQ(edit(city->fakeComboBoxField)->text().toStdString(), "Lyon");
  EXPECT_TRUE(city->applyButton->isEnabled());
  EXPECT_TRUE(gps->applyButton->isEnabled());

  // A new selection replaces what was typed.
  select({file("3", "4", "Nice")}, "+3.000000", "Nice");
  EXPECT_EQ(gps->longitudeField->stringValue(), "+4.000000");
}

// Either coordinate typed, its field still being edited, when the file's read arrives: the typed
// text stays and the other field takes the file's value.
TEST_F(LocationEditorsWidgetTest, TextTypedInEitherFieldOutlastsARead) {
  for (const bool intoLatitude : {true, false}) {
    SCOPED_TRACE(intoLatitude ? "latitude" : "longitude");
    const std::string path = pellora::testing::missingFile("c.jpg");
    const auto& typedInto = intoLatitude ? gps->latitudeField : gps->longitudeField;
    const auto& other = intoLatitude ? gps->longitudeField : gps->latitudeField;
    // Nothing selected between the rounds: the field left behind commits nothing.
    model->selectedNodes->setValue({});
    ASSERT_TRUE(waitUntil([&] { return gps->latitudeField->stringValue().empty() && !other->isEditable(); }));
    {
      pellora::testing::QueueHold hold;  // the file's read stays queued; the test delivers its values
      const auto pending = FileNode::make("c.jpg", path, "c.jpg");
      model->selectedNodes->setValue({pending});
      ASSERT_TRUE(waitUntil([&] { return typedInto->isEditable(); }));
      focus(typedInto);
      QTest::keyClicks(edit(typedInto), "-12.5");
      auto& store = MetadataStorage::shared();
      store.storeString(path, MetadataSource::exifTool, "GPSLatitude#", "10");
      store.storeString(path, MetadataSource::exifTool, "GPSLongitude#", "20");
      store.storeBoolValue(path, MetadataSource::exifTool, "retrieved", true);
      pending->signalDataIsNowReady(MetadataSource::exifTool);
      ASSERT_TRUE(waitUntil([&] { return gps->currentLongitudeOnDisk->value() == "+20.000000"; }));
    }
    EXPECT_EQ(typedInto->stringValue(), "-12.5");
    EXPECT_EQ(edit(typedInto)->text().toStdString(), "-12.5");
    EXPECT_EQ(other->stringValue(), intoLatitude ? "+20.000000" : "+10.000000");
    // Abandoned, so that the next round's selection does not write it.
    QTest::keyClick(edit(typedInto), Qt::Key_Escape);
  }
  EXPECT_TRUE(direct.calls().empty() && queued.calls().empty());
}

// The buttons beside the coordinates, and leaving the longitude field, as the user meets them.
TEST_F(LocationEditorsWidgetTest, CopyButtonsResetAndLeavingTheLongitudeField) {
  select({file("48.858222", "2.2945")}, "+48.858222");
  for (const auto& [button, text] : {std::pair{gps->copyDMSButton, gps->coordinateDMS},
                                     std::pair{gps->copyDMMButton, gps->coordinateDMM}}) {
    ASSERT_TRUE(widget(button)->isVisible());
    QApplication::clipboard()->clear();
    QTest::mouseClick(widget(button), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text->value());
  }
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "48°51.49332'N, 2°17.67000'E");

  // A latitude out of range typed, and reset: the file's values are back, nothing is written.
  focus(gps->latitudeField);
  QTest::keyClicks(edit(gps->latitudeField), "91");
  EXPECT_EQ(gps->latitudeWall->layerBorderColor(), platform::Color::named("InvalidBorderColor"));
  QTest::mouseClick(widget(gps->resetButton), Qt::LeftButton);
  EXPECT_EQ(gps->latitudeField->stringValue(), "+48.858222");
  EXPECT_EQ(gps->coordinateDMS->value(), "48°51'29.599\"N, 2°17'40.200\"E");
  EXPECT_EQ(gps->latitudeWall->layerBorderColor(), platform::Color::named("BorderBlue"));
  EXPECT_FALSE(gps->applyButton->isEnabled());
  EXPECT_TRUE(queued.calls().empty() && direct.calls().empty());

  // A longitude typed, and the keyboard taken elsewhere: the file is written at once.
  focus(gps->longitudeField);
  QTest::keyClicks(edit(gps->longitudeField), "-70.5");
  EXPECT_TRUE(direct.calls().empty());
  focus(city->fakeComboBoxField);
  ASSERT_TRUE(waitUntil([&] { return !direct.calls().empty(); }));
  EXPECT_EQ(written(direct.calls().back().pairs, "GPSLongitude#"), "-70.500000");
  EXPECT_EQ(written(direct.calls().back().pairs, "GPSLongitudeRef"), "West");
}

TEST_F(LocationEditorsWidgetTest, TheCityFieldTakesNoTypingWithNothingSelected) {
  select({}, "");
  QTest::mouseClick(edit(city->fakeComboBoxField), Qt::LeftButton);
  QTest::keyClicks(edit(city->fakeComboBoxField), "Lyon");
  EXPECT_EQ(edit(city->fakeComboBoxField)->text().toStdString(), "");
  EXPECT_EQ(city->currentValueInInterface->value(), "");

  select({file("1", "2", "Paris")}, "+1.000000", "Paris");
  focus(city->fakeComboBoxField);
  QTest::keyClicks(edit(city->fakeComboBoxField), "Lyon");
  EXPECT_EQ(city->currentValueInInterface->value(), "Lyon");
}

// Down or Up in the city field opens the proposals; "From Other Items" lists the cities of other
// files in order, each once, without the field's own; choosing one puts it in the field.
TEST_F(LocationEditorsWidgetTest, ArrowKeysOpenTheMenuOfOtherItemsCities) {
  file("", "", "Zwolle");
  file("", "", "Aachen");
  file("", "", "Aachen");
  select({file("1", "2", "Paris")}, "+1.000000", "Paris");
  for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
    focus(city->fakeComboBoxField);
    QTest::keyClick(edit(city->fakeComboBoxField), key);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    std::vector<std::string> titles;
    for (QAction* action : menu->actions()) titles.push_back(action->text().toStdString());
    const auto header = std::find(titles.begin(), titles.end(), "From Other Items");
    ASSERT_NE(header, titles.end());
    const std::vector<std::string> others(header + 1, titles.end());
    EXPECT_TRUE(std::is_sorted(others.begin(), others.end()));
    EXPECT_EQ(std::adjacent_find(others.begin(), others.end()), others.end()) << "each city once";
    EXPECT_EQ(std::count(others.begin(), others.end(), "Aachen"), 1);
    EXPECT_EQ(std::count(others.begin(), others.end(), "Zwolle"), 1);
    EXPECT_EQ(std::count(others.begin(), others.end(), "Paris"), 0) << "the field's own city is not offered";
    if (key == Qt::Key_Up) {
      menu->close();
      continue;
    }
    QAction* aachen = menu->actions()[static_cast<int>(header - titles.begin()) + 1];
    ASSERT_EQ(aachen->text(), QStringLiteral("Aachen"));
    aachen->trigger();
    menu->close();
    EXPECT_EQ(city->fakeComboBoxField->stringValue(), "Aachen");
    EXPECT_TRUE(city->applyButton->isEnabled());
  }
}

// A click on Apply just after typing leaves the keyboard in the field (a click on a button never
// ends a field's edit) and writes what is typed, from either coordinate: each selected file is
// written once. Apply is disabled until the files are written, so Space on it and further clicks
// add nothing, nor does the keyboard leaving the field afterwards; the one failing file shows one
// alert.
TEST_F(LocationEditorsWidgetTest, AClickOnApplyAfterTypingWritesEachFileOnce) {
  for (const bool intoLatitude : {true, false}) {
    SCOPED_TRACE(intoLatitude ? "latitude" : "longitude");
    const auto first = file("1", "2");
    const auto second = file("1", "2");
    select({first, second}, "+1.000000");
    auto& writer = direct;
    auto& other = queued;
    writer.fail(second->absolutePath, "locked");
    const std::size_t before = writer.calls().size();
    const std::size_t otherBefore = other.calls().size();
    const std::size_t alertsBefore = alerts->alerts.size();
    const auto& field = intoLatitude ? gps->latitudeField : gps->longitudeField;

    writer.hold();
    focus(field);
    QTest::keyClicks(edit(field), "-70.5");
    QTest::mouseClick(widget(gps->applyButton), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return writer.calls().size() > before; }));
    EXPECT_TRUE(edit(field)->hasFocus());
    EXPECT_FALSE(gps->applyButton->isEnabled());
    QTest::keyClick(widget(gps->applyButton), Qt::Key_Space);
    QTest::mouseClick(widget(gps->applyButton), Qt::LeftButton);
    focus(city->fakeComboBoxField);
    writer.release();
    ASSERT_TRUE(waitUntil([&] {
      return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites() &&
             alerts->alerts.size() > alertsBefore;
    }));
    const auto calls = writer.calls();
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_EQ(calls[before].path, first->absolutePath);
    EXPECT_EQ(calls[before + 1].path, second->absolutePath);
    EXPECT_EQ(written(calls[before].pairs, intoLatitude ? "GPSLatitude#" : "GPSLongitude#"), "-70.500000");
    EXPECT_EQ(other.calls().size(), otherBefore);
    EXPECT_EQ(alerts->alerts.size(), alertsBefore + 1);
    // Once the write has ended and the files are read again, the editor shows what they hold (the
    // recording writers changed nothing), and Apply stays disabled.
    ASSERT_TRUE(waitUntil([&] {
      return gps->latitudeField->stringValue() == gps->currentLatitudeOnDisk->value() &&
             gps->longitudeField->stringValue() == gps->currentLongitudeOnDisk->value();
    })) << gps->longitudeField->stringValue();
    EXPECT_FALSE(gps->applyButton->isEnabled());
  }
}

// The two coordinate fields are one coordinate: moving between them (Tab, Shift+Tab, a click)
// writes nothing, so no half pair reaches a file and no failure alert comes while the other field
// is being typed. The pair is written once, when Return is pressed or the keyboard leaves both
// fields (queued from the latitude, direct from the longitude).
TEST_F(LocationEditorsWidgetTest, MovingBetweenTheCoordinateFieldsWritesNothingUntilTheKeyboardLeavesThePair) {
  enum class Leave { tabOutOfLongitude, returnInLongitude, clickElsewhere, clickOnApply, shiftTabOutOfLatitude };
  struct Case {
    const char* name;
    Leave leave;
    bool queuedPath;
  };
  const std::vector<Case> cases = {
      {"Tab out of the longitude", Leave::tabOutOfLongitude, false},
      {"Return in the longitude", Leave::returnInLongitude, false},
      {"a click in the city field", Leave::clickElsewhere, false},
      {"a click on Apply", Leave::clickOnApply, false},
      {"Shift+Tab out of the latitude", Leave::shiftTabOutOfLatitude, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto first = file("1", "2");
    const auto locked = file("1", "2");
    select({first, locked}, "+1.000000");
    direct.fail(locked->absolutePath, "Permission denied");
    queued.fail(locked->absolutePath, "Permission denied");
    const std::size_t directBefore = direct.calls().size();
    const std::size_t queuedBefore = queued.calls().size();
    const std::size_t alertsBefore = alerts->alerts.size();
    QLineEdit* latitude = edit(gps->latitudeField);
    QLineEdit* longitude = edit(gps->longitudeField);

    focus(gps->latitudeField);
    QTest::keyClicks(latitude, "37.75");
    QTest::keyClick(latitude, Qt::Key_Tab);
    ASSERT_TRUE(longitude->hasFocus());
    EXPECT_EQ(gps->latitudeField->stringValue(), "+37.750000") << "the latitude is committed on the way";
    QTest::keyClick(longitude, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(longitude, "46.2");
    QTest::keyClick(longitude, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(latitude->hasFocus());
    QTest::mouseClick(longitude, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return longitude->hasFocus(); }));
    QTest::keyClick(longitude, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(longitude, "46.25");
    QTest::mouseClick(latitude, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return latitude->hasFocus(); }));
    if (c.leave != Leave::shiftTabOutOfLatitude) QTest::keyClick(latitude, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return c.leave == Leave::shiftTabOutOfLatitude ? latitude->hasFocus() : longitude->hasFocus(); }));
    EXPECT_EQ(direct.calls().size(), directBefore) << "nothing is written on the way between the fields";
    EXPECT_EQ(queued.calls().size(), queuedBefore);
    EXPECT_FALSE(engine->hasPendingWrites());
    EXPECT_EQ(alerts->alerts.size(), alertsBefore);

    switch (c.leave) {
      case Leave::tabOutOfLongitude: QTest::keyClick(longitude, Qt::Key_Tab); break;
      case Leave::returnInLongitude: QTest::keyClick(longitude, Qt::Key_Return); break;
      case Leave::clickElsewhere: focus(city->fakeComboBoxField); break;
      case Leave::clickOnApply: QTest::mouseClick(widget(gps->applyButton), Qt::LeftButton); break;
      case Leave::shiftTabOutOfLatitude: QTest::keyClick(latitude, Qt::Key_Tab, Qt::ShiftModifier); break;
    }
    auto& writer = c.queuedPath ? queued : direct;
    const std::size_t before = c.queuedPath ? queuedBefore : directBefore;
    ASSERT_TRUE(waitUntil([&] {
      return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites() && alerts->alerts.size() > alertsBefore;
    }));
    const auto calls = writer.calls();
    ASSERT_EQ(calls.size(), before + 2) << "each file once";
    for (std::size_t i = before; i < calls.size(); ++i) {
      EXPECT_EQ(written(calls[i].pairs, "GPSLatitude#"), "+37.750000");
      EXPECT_EQ(written(calls[i].pairs, "GPSLongitude#"), "+46.250000");
    }
    EXPECT_EQ((c.queuedPath ? direct : queued).calls().size(), c.queuedPath ? directBefore : queuedBefore);
    EXPECT_EQ(alerts->alerts.size(), alertsBefore + 1);
  }
}

// Apply disabled by the write it starts leaves the keyboard in the editor's field: a click on it
// never took the keyboard, and Space once the keyboard is on it hands it to the field, never on to
// reset, where a Space meant for Apply would put back the files' half-written values.
TEST_F(LocationEditorsWidgetTest, ApplyDisabledUnderTheKeyboardLeavesItInTheEditorsField) {
  enum class Press { click, space };
  struct Case {
    const char* name;
    bool gpsEditor;
    bool intoLatitude;
    Press press;
  };
  const std::vector<Case> cases = {
      {"latitude, a click on Apply", true, true, Press::click},
      {"longitude, a click on Apply", true, false, Press::click},
      {"city, a click on Apply", false, false, Press::click},
      {"city, Space on Apply", false, false, Press::space},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select({file("1", "2", "Paris"), file("1", "2", "Paris")}, "+1.000000", "Paris");
    const auto& field = c.gpsEditor ? (c.intoLatitude ? gps->latitudeField : gps->longitudeField) : city->fakeComboBoxField;
    const auto& apply = c.gpsEditor ? gps->applyButton : city->applyButton;
    const auto& reset = c.gpsEditor ? gps->resetButton : city->resetButton;
    auto& writer = direct;
    const std::size_t before = writer.calls().size();
    writer.hold();
    if (c.press == Press::click) {
      focus(field);
      QTest::keyClicks(edit(field), "-70.5");
      QTest::mouseClick(widget(apply), Qt::LeftButton);
    } else {
      // The keyboard on Apply with the value not yet written, as after a choice from the menu
      // opened by its arrow, then Tab (leaving the field would have written it).
      ASSERT_TRUE(window.makeFirstResponder(city->fakeComboBoxButtonBrick.get()));
      city->currentValueInInterface->setValue("Lyon");
      ASSERT_TRUE(window.makeFirstResponder(apply.get()));
      ASSERT_TRUE(waitUntil([&] { return widget(apply)->hasFocus(); }));
      QTest::keyClick(widget(apply), Qt::Key_Space);
    }
    ASSERT_TRUE(waitUntil([&] { return writer.calls().size() > before; }));
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(waitUntil([&] { return edit(field)->hasFocus(); }));
    EXPECT_EQ(window.firstResponder(), field.get());
    EXPECT_FALSE(widget(reset)->hasFocus());
    writer.release();
    ASSERT_TRUE(waitUntil([&] { return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites(); }));
    EXPECT_EQ(writer.calls().size(), before + 2);
    // Once the write has ended, the editor shows what the files hold (read again: the direct
    // writer's files, missing on disk, hold nothing), with Apply disabled.
    const auto& held = c.gpsEditor ? (c.intoLatitude ? gps->currentLatitudeOnDisk : gps->currentLongitudeOnDisk)
                                   : city->currentValueOnDisk;
    EXPECT_TRUE(waitUntil([&] { return field->stringValue() == held->value() && !apply->isEnabled(); }))
        << field->stringValue();
  }
}

// The selection changes while the keyboard stays in a field holding text typed for the files
// before (a selection made on the map, or with Apply's keyboard handed back to the field): the text
// is written into the files it was typed for, the keyboard leaving the field before the new files'
// values arrive writes nothing into them, and the values, once there, replace the old text.
TEST_F(LocationEditorsWidgetTest, TextTypedForTheFilesBeforeIsNeverWrittenIntoANewSelection) {
  struct Case {
    const char* name;
    bool gpsEditor;
    bool intoLatitude;
  };
  for (const Case& c : std::vector<Case>{{"latitude", true, true}, {"longitude", true, false}, {"city", false, false}}) {
    SCOPED_TRACE(c.name);
    const auto before = file("1", "2", "Paris");
    select({before}, "+1.000000", "Paris");
    const auto& field = c.gpsEditor ? (c.intoLatitude ? gps->latitudeField : gps->longitudeField) : city->fakeComboBoxField;
    const std::size_t queuedBefore = queued.calls().size();
    const std::size_t directBefore = direct.calls().size();
    focus(field);
    QTest::keyClicks(edit(field), c.gpsEditor ? "-70.5" : "Lyon");
    model->selectedNodes->setValue({file("3", "4", "Nice"), file("3", "4", "Nice")});
    ASSERT_TRUE(window.makeFirstResponder(c.gpsEditor ? city->fakeComboBoxField.get() : gps->latitudeField.get()));
    ASSERT_TRUE(waitUntil([&] {
      return gps->latitudeField->stringValue() == "+3.000000" && gps->longitudeField->stringValue() == "+4.000000" &&
             city->fakeComboBoxField->stringValue() == "Nice";
    })) << field->stringValue();
    // Leaving the field the keyboard went to writes nothing either: it holds the files' values.
    ASSERT_TRUE(window.makeFirstResponder(gps->resetButton.get()));
    DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
    ASSERT_TRUE(waitUntil([&] { return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites(); }));
    EXPECT_EQ(queued.calls().size(), queuedBefore);
    // Moving on wrote the text into the file it was typed for, and only there.
    ASSERT_EQ(direct.calls().size(), directBefore + 1);
    EXPECT_EQ(direct.calls().back().path, before->absolutePath);
    EXPECT_FALSE(gps->applyButton->isEnabled());
    EXPECT_FALSE(city->applyButton->isEnabled());
  }

  // Typed after the change, before the new files' values have arrived, a value is theirs: Return writes it.
  select({file("1", "2", "Paris")}, "+1.000000", "Paris");
  const std::vector<std::shared_ptr<Node>> nice = {file("3", "4", "Nice"), file("3", "4", "Nice")};
  const std::size_t before = direct.calls().size();
  model->selectedNodes->setValue(nice);
  ASSERT_TRUE(window.makeFirstResponder(city->fakeComboBoxField.get()));
  QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit(city->fakeComboBoxField), "Lyon");
  ASSERT_FALSE(city->valuesRequests.selectionShown()) << "the values arrived before the keys";
  QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return direct.calls().size() == before + 2 && !DirectTagWriter::hasPendingWrites(); }));
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(direct.calls()[before + i].path, nice[i]->absolutePath);
    EXPECT_EQ(written(direct.calls()[before + i].pairs, "City"), "Lyon");
  }
}

// An edit the user abandons, by a click on reset or by Escape, is never written: the click leaves
// the keyboard in the field, whose text becomes the files' value again, so neither Return nor the
// keyboard leaving the field afterwards writes anything; for one file and for several.
TEST_F(LocationEditorsWidgetTest, AnEditAbandonedByResetOrEscapeIsNeverWritten) {
  enum class Editor { latitude, longitude, city };
  for (const int count : {1, 2}) {
    for (const Editor editor : {Editor::latitude, Editor::longitude, Editor::city}) {
      for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(std::to_string(count) + " files, editor " + std::to_string(static_cast<int>(editor)) +
                     (byEscape ? ", Escape" : ", reset clicked"));
        std::vector<std::shared_ptr<Node>> nodes;
        for (int i = 0; i < count; ++i) nodes.push_back(file("1", "2", "Paris"));
        select(nodes, "+1.000000", "Paris");
        const std::size_t queuedBefore = queued.calls().size();
        const std::size_t directBefore = direct.calls().size();
        const bool gpsEditor = editor != Editor::city;
        const auto& field = editor == Editor::latitude    ? gps->latitudeField
                            : editor == Editor::longitude ? gps->longitudeField
                                                          : city->fakeComboBoxField;
        focus(field);
        QTest::keyClicks(edit(field), gpsEditor ? "11.5" : "Omega");
        ASSERT_TRUE((gpsEditor ? gps->applyButton : city->applyButton)->isEnabled());
        if (byEscape) {
          QTest::keyClick(edit(field), Qt::Key_Escape);
        } else {
          QTest::mouseClick(widget(gpsEditor ? gps->resetButton : city->resetButton), Qt::LeftButton);
        }
        EXPECT_TRUE(edit(field)->hasFocus()) << "the keyboard stays in the field";
        EXPECT_EQ(field->stringValue(), editor == Editor::longitude ? "+2.000000" : gpsEditor ? "+1.000000" : "Paris");
        EXPECT_EQ(edit(field)->text().toStdString(), field->stringValue());
        EXPECT_FALSE(gps->applyButton->isEnabled());
        EXPECT_FALSE(city->applyButton->isEnabled());
        QTest::keyClick(edit(field), Qt::Key_Return);
        focus(gpsEditor ? city->fakeComboBoxField : gps->latitudeField);
        DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
        ASSERT_TRUE(waitUntil([&] { return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites(); }));
        EXPECT_EQ(queued.calls().size(), queuedBefore);
        EXPECT_EQ(direct.calls().size(), directBefore);
      }
    }
  }
  // Escape in a field without an edit leaves it as it is; the keys after it are the field's.
  select({file("1", "2", "Paris")}, "+1.000000", "Paris");
  focus(city->fakeComboBoxField);
  QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_Escape);
  EXPECT_TRUE(edit(city->fakeComboBoxField)->hasFocus());
  QTest::keyClicks(edit(city->fakeComboBoxField), "Lyon");
  EXPECT_EQ(city->currentValueInInterface->value(), "Lyon");
}

// A click on the pinned panel's Apply while the City field holds "Omega" writes the pinned city
// alone: the click leaves the field's edit alone, which Escape then discards.
TEST_F(LocationEditorsWidgetTest, APinnedValueAppliedDuringAnEditWritesThePinnedValueAlone) {
  const auto panel = std::make_shared<PinnedLocationPanel>(model, [](bool) {});
  dynamic_cast<platform::StackView&>(*window.contentView()).addArrangedSubview(panel->fragment);
  window.setContentSize({400, 520});
  window.contentView()->layoutSubtreeIfNeeded();
  model->pinnedLocationCity->setValue("Sydney");
  select({file("1", "2", "Paris"), file("1", "2", "Paris")}, "+1.000000", "Paris");
  focus(city->fakeComboBoxField);
  QTest::keyClicks(edit(city->fakeComboBoxField), "Omega");
  auto* apply = dynamic_cast<platform::Control*>(panel->control("applyCityButton"));
  ASSERT_NE(apply, nullptr);
  QWidget* button = platform::ControlPeer::of(*apply)->controlWidget();
  ASSERT_TRUE(waitUntil([&] { return !button->rect().isEmpty(); }));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(edit(city->fakeComboBoxField)->hasFocus()) << "the keyboard stays in the field";
  ASSERT_TRUE(waitUntil([&] { return queued.calls().size() == 2 && !engine->hasPendingWrites(); }));
  for (const auto& call : queued.calls()) EXPECT_EQ(written(call.pairs, "City"), "Sydney");
  QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_Escape);
  focus(gps->latitudeField);
  EXPECT_FALSE(DirectTagWriter::hasPendingWrites());
  EXPECT_TRUE(direct.calls().empty()) << "Omega is never written";
}

// A pair pasted with a line end, as copied from many pages, is split at once, as shown; a single
// coordinate pasted so reads as shown too. Return in either field, the keyboard leaving the field,
// or Apply writes the position the editor shows, queued or direct alike, never the text pasted.
TEST_F(LocationEditorsWidgetTest, TextPastedWithALineEndIsWrittenAsShown) {
  enum class Commit { returnKey, leaving, apply };
  struct Case {
    std::string pasted;
    bool intoLatitude;
    Commit commit;
    std::string latitude, longitude;  // shown once committed, and written
  };
  const std::vector<Case> cases = {
      {"-33.9, 151.2\n", true, Commit::returnKey, "-33.900000", "+151.200000"},
      {"-33.9, 151.2\n", true, Commit::leaving, "-33.900000", "+151.200000"},
      {"-33.9, 151.2\r\n", false, Commit::returnKey, "-33.900000", "+151.200000"},
      {"-33.9, 151.2\n", true, Commit::apply, "-33.900000", "+151.200000"},
      {"48.85\n", true, Commit::returnKey, "+48.850000", "+2.000000"},
      {"\t-70.5\n", false, Commit::leaving, "+1.000000", "-70.500000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted + (c.intoLatitude ? "into the latitude, " : "into the longitude, ") +
                 std::to_string(static_cast<int>(c.commit)));
    select({file("1", "2"), file("1", "2")}, "+1.000000");
    const std::size_t queuedBefore = queued.calls().size();
    const std::size_t directBefore = direct.calls().size();
    const std::size_t alertsBefore = alerts->alerts.size();
    const auto& field = c.intoLatitude ? gps->latitudeField : gps->longitudeField;
    focus(field);
    QApplication::clipboard()->setText(QString::fromStdString(c.pasted));
    QTest::keyClick(edit(field), Qt::Key_V, Qt::ControlModifier);
    if (c.pasted.find(',') != std::string::npos) {
      EXPECT_EQ(gps->latitudeField->stringValue(), c.latitude) << "a pair is split at once";
      EXPECT_EQ(gps->longitudeField->stringValue(), c.longitude);
    }
    EXPECT_NE(gps->coordinateDMS->value(), "<Invalid>");
    EXPECT_TRUE(gps->applyButton->isEnabled());
    switch (c.commit) {
      case Commit::returnKey: QTest::keyClick(edit(field), Qt::Key_Return); break;
      case Commit::leaving: focus(city->fakeComboBoxField); break;
      case Commit::apply: QTest::mouseClick(widget(gps->applyButton), Qt::LeftButton); break;
    }
    ASSERT_TRUE(waitUntil([&] {
      return queued.calls().size() + direct.calls().size() == queuedBefore + directBefore + 2 &&
             !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites();
    }));
    for (const auto& writer : {&queued, &direct}) {
      const auto calls = writer->calls();
      for (std::size_t i = writer == &queued ? queuedBefore : directBefore; i < calls.size(); ++i) {
        EXPECT_EQ(written(calls[i].pairs, "GPSLatitude#"), c.latitude);
        EXPECT_EQ(written(calls[i].pairs, "GPSLongitude#"), c.longitude);
      }
    }
    EXPECT_EQ(alerts->alerts.size(), alertsBefore);
  }
}

// Text typed key by key ends as the same text pasted: "1,2,3" is no pair either way (typed, its
// split at "1,2" is undone by the second comma), "nan" stays as typed and invalid as "inf" does;
// a pair that reads is written either way. Return writes only what reads.
TEST_F(LocationEditorsWidgetTest, TypedAndPastedTextFollowOneRule) {
  struct Case {
    bool intoLatitude;
    std::string text;
    std::string latitude, longitude;  // shown after Return
    bool writes;
  };
  const std::vector<Case> cases = {
      {true, "1,2,3", "1,2,3", "+2.000000", false},
      {true, "1, 2,3", "1, 2,3", "+2.000000", false},
      {false, "51.5, 12,3", "+1.000000", "51.5, 12,3", false},
      {true, "nan", "nan", "+2.000000", false},
      {true, "inf", "inf", "+2.000000", false},
      {false, "-nan", "+1.000000", "-nan", false},
      {true, "45,76", "+45.000000", "+76.000000", true},
  };
  for (const Case& c : cases) {
    for (const bool pasted : {false, true}) {
      SCOPED_TRACE(c.text + (pasted ? " pasted" : " typed"));
      select({file("1", "2")}, "+1.000000");
      const std::size_t queuedBefore = queued.calls().size();
      const std::size_t writesBefore = queuedBefore + direct.calls().size();
      focus(c.intoLatitude ? gps->latitudeField : gps->longitudeField);
      if (pasted) {
        QApplication::clipboard()->setText(QString::fromStdString(c.text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
      } else {
        typeWhereTheKeyboardIs(c.text);
      }
      EXPECT_EQ(gps->coordinateDMS->value() == "<Invalid>", !c.writes);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(gps->latitudeField->stringValue(), c.latitude);
      EXPECT_EQ(gps->longitudeField->stringValue(), c.longitude);
      EXPECT_EQ(gps->coordinateDMS->value() == "<Invalid>", !c.writes);
      EXPECT_EQ(gps->latitudeWall->layerBorderColor() == platform::Color::named("InvalidBorderColor"), !c.writes);
      if (!c.writes) {
        EXPECT_FALSE(engine->hasPendingWrites() || DirectTagWriter::hasPendingWrites());
        EXPECT_EQ(queued.calls().size() + direct.calls().size(), writesBefore);
        continue;
      }
      ASSERT_TRUE(waitUntil([&] {
        return queued.calls().size() + direct.calls().size() == writesBefore + 1 && !engine->hasPendingWrites() &&
               !DirectTagWriter::hasPendingWrites();
      }));
      const Pairs pairs = (queued.calls().size() > queuedBefore ? queued : direct).calls().back().pairs;
      EXPECT_EQ(written(pairs, "GPSLatitude#"), c.latitude);
      EXPECT_EQ(written(pairs, "GPSLongitude#"), c.longitude);
    }
  }
}

// A longitude typed after a selection change, while the latitude field still holds text typed for
// the files before, is the new files' own, but the latitude is not: Return writes nothing until
// the editor's update has shown the new files' values, and then the pair of their latitude and the
// typed longitude. The new files are read already, so their values arrive at once and only the
// update is still to come: nothing turns the main loop between the selection change and Return.
TEST_F(LocationEditorsWidgetTest, ALongitudeTypedAfterASelectionChangeWaitsForTheNewFilesLatitude) {
  const auto before = file("1", "2");
  select({before}, "+1.000000");
  focus(gps->latitudeField);
  QTest::keyClicks(edit(gps->latitudeField), "-70.5");
  const std::vector<std::shared_ptr<Node>> others = {file("3", "4"), file("3", "4")};
  model->selectedNodes->setValue(others);
  QTest::mouseClick(edit(gps->longitudeField), Qt::LeftButton);
  ASSERT_TRUE(edit(gps->longitudeField)->hasFocus());
  QTest::keyClick(edit(gps->longitudeField), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit(gps->longitudeField), "20");
  QTest::keyClick(edit(gps->longitudeField), Qt::Key_Return);
  ASSERT_FALSE(gps->valuesRequests.selectionShown());
  EXPECT_EQ(gps->latitudeField->stringValue(), "-70.500000");
  EXPECT_FALSE(gps->applyButton->isEnabled());
  // Moving on wrote the latitude typed for the file before into it; Return wrote nothing.
  ASSERT_TRUE(waitUntil([&] {
    return !direct.calls().empty() && !DirectTagWriter::hasPendingWrites() && !engine->hasPendingWrites();
  }));
  ASSERT_EQ(direct.calls().size(), 1u);
  EXPECT_TRUE(queued.calls().empty());
  EXPECT_EQ(direct.calls()[0].path, before->absolutePath);
  EXPECT_EQ(written(direct.calls()[0].pairs, "GPSLatitude#"), "-70.500000");
  ASSERT_TRUE(waitUntil([&] { return gps->latitudeField->stringValue() == "+3.000000"; }))
      << gps->latitudeField->stringValue();
  EXPECT_EQ(gps->longitudeField->stringValue(), "+20.000000");
  EXPECT_TRUE(queued.calls().empty() && direct.calls().size() == 1);
  QTest::keyClick(edit(gps->longitudeField), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return direct.calls().size() == 3 && !DirectTagWriter::hasPendingWrites(); }));
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(direct.calls()[i + 1].path, others[i]->absolutePath);
    EXPECT_EQ(written(direct.calls()[i + 1].pairs, "GPSLatitude#"), "+3.000000");
    EXPECT_EQ(written(direct.calls()[i + 1].pairs, "GPSLongitude#"), "+20.000000");
  }
}

// Files selected while some of their values are still being read (a click on a read row, then
// Ctrl+A): from the moment the selection changes, with no turn of the main queue in between, each
// editor shows that it waits, never the values of the files selected before as theirs. The waiting
// fields hold no edit: Return, Apply and moving on write nothing. Once the last value has arrived,
// the combined values show: one value all the files share, or "Multiple Values".
TEST_F(LocationEditorsWidgetTest, WhileTheSelectedFilesAreReadTheEditorsWaitAndWriteNothing) {
  const auto bergen = file("1", "2", "Bergen");
  select({bergen}, "+1.000000", "Bergen");
  const auto expectWaiting = [&](const std::string& when) {
    SCOPED_TRACE(when);
    for (const auto& field : {gps->latitudeField, gps->longitudeField, city->fakeComboBoxField}) {
      EXPECT_EQ(edit(field)->text().toStdString(), "");
      EXPECT_EQ(edit(field)->placeholderText().toStdString(), "waiting...");
    }
    EXPECT_EQ(city->currentValueOnDisk->value(), "");
    EXPECT_EQ(gps->currentLatitudeOnDisk->value(), "");
    EXPECT_FALSE(gps->applyButton->isEnabled() || city->applyButton->isEnabled());
    EXPECT_FALSE(gps->holdsUnwrittenEdit() || city->holdsUnwrittenEdit());
  };
  const auto deliver = [](const std::shared_ptr<Node>& node, const char* latitude, const char* cityName) {
    auto& store = MetadataStorage::shared();
    store.storeString(node->absolutePath, MetadataSource::exifTool, "GPSLatitude#", latitude);
    store.storeString(node->absolutePath, MetadataSource::exifTool, "GPSLongitude#", "2");
    store.storeString(node->absolutePath, MetadataSource::exifTool, "City", cityName);
    store.storeBoolValue(node->absolutePath, MetadataSource::exifTool, "retrieved", true);
    node->signalDataIsNowReady(MetadataSource::exifTool);
  };
  {
    pellora::testing::QueueHold hold;  // the files' reads stay queued; the test delivers their values
    const auto first = FileNode::make("p.jpg", pellora::testing::missingFile("p.jpg"), "p.jpg");
    const auto second = FileNode::make("q.jpg", pellora::testing::missingFile("q.jpg"), "q.jpg");
    model->selectedNodes->setValue({bergen, first, second});
    expectWaiting("all selected");
    // Return in either editor's field, and the keyboard leaving it, write nothing.
    focus(city->fakeComboBoxField);
    QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_Return);
    focus(gps->latitudeField);
    QTest::keyClick(edit(gps->latitudeField), Qt::Key_Return);
    QTest::mouseClick(widget(city->applyButton), Qt::LeftButton);
    QTest::mouseClick(widget(gps->applyButton), Qt::LeftButton);
    // A click on one file still being read, and back to all: still waiting, nothing written on the way.
    model->selectedNodes->setValue({first});
    expectWaiting("one file being read");
    model->selectedNodes->setValue({bergen, first, second});
    expectWaiting("all selected again");
    deliver(first, "1", "Bergen");
    ASSERT_TRUE(waitUntil([&] {
      return city->valuesRequests.first()->waitingCount() == 1 && gps->valuesRequests.first()->waitingCount() == 1;
    }));
    expectWaiting("one of two files read");
    deliver(second, "1", "Bergen");
    ASSERT_TRUE(waitUntil([&] { return city->valuesRequests.selectionShown() && gps->valuesRequests.selectionShown(); }));
  }
  EXPECT_EQ(city->fakeComboBoxField->stringValue(), "Bergen");
  EXPECT_EQ(gps->latitudeField->stringValue(), "+1.000000");
  EXPECT_EQ(gps->longitudeField->stringValue(), "+2.000000");
  ASSERT_TRUE(waitUntil([&] { return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites(); }));
  EXPECT_TRUE(direct.calls().empty() && queued.calls().empty());

  // Files of two cities and two latitudes, one of them still being read.
  {
    pellora::testing::QueueHold hold;
    const auto aachen = FileNode::make("r.jpg", pellora::testing::missingFile("r.jpg"), "r.jpg");
    model->selectedNodes->setValue({bergen, aachen});
    expectWaiting("Aachen being read");
    deliver(aachen, "5", "Aachen");
    ASSERT_TRUE(waitUntil([&] { return city->valuesRequests.selectionShown() && gps->valuesRequests.selectionShown(); }));
  }
  EXPECT_EQ(city->fakeComboBoxField->stringValue(), "");
  EXPECT_EQ(city->fakeComboBoxField->placeholderString(), "Multiple Values");
  EXPECT_EQ(gps->latitudeField->placeholderString(), "Multiple Values");
  EXPECT_EQ(gps->longitudeField->stringValue(), "+2.000000");
  EXPECT_TRUE(direct.calls().empty() && queued.calls().empty());
}

// The editors over real files: the write script writes them and the readers read them again.
class LocationEditorsOnRealFilesTest : public LocationEditorsWidgetTest {
 protected:
  void SetUp() override {
    LocationEditorsWidgetTest::SetUp();
    // The recording writer holds, fails or lets through each write; the write script does it.
    DirectTagWriter::installWriteFile([this](const std::string& path, const Pairs& pairs, std::string* message) {
      return direct.write(path, pairs, message) && ExifWriteManager::shared().setTagsOfFile(path, pairs, message);
    });
  }
  // A copy of a photo in Sydney (City "Sydney", GPS -33.8568, 151.2153), or with the city given
  // written into its IPTC and XMP copies by ExifTool, as another program would.
  std::shared_ptr<Node> photo(const std::string& name, const std::optional<std::string>& storedCity = std::nullopt) {
    const auto path = folder / name;
    std::filesystem::copy_file(std::filesystem::path(PELLORA_TEST_FIXTURES) / "location_complete.jpg", path);
    if (storedCity) {
      int status = -1;
      pellora::testing::run(pellora::testing::exiftool(),
                            {"-q", "-q", "-overwrite_original", "-charset", "utf8", "-IPTC:City=" + *storedCity,
                             "-XMP-photoshop:City=" + *storedCity, path.string()},
                            &status);
      EXPECT_EQ(status, 0);
    }
    return FileNode::make(name, path.string(), name);
  }
  bool writesEnded() { return !DirectTagWriter::hasPendingWrites(); }
  // Types a pair into the coordinate fields, Tab between them, and clicks Apply.
  void typePairAndClickApply(const char* latitude, const char* longitude) {
    focus(gps->latitudeField);
    QTest::keyClicks(edit(gps->latitudeField), latitude);
    QTest::keyClick(edit(gps->latitudeField), Qt::Key_Tab);
    QTest::keyClick(edit(gps->longitudeField), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit(gps->longitudeField), longitude);
    QTest::mouseClick(widget(gps->applyButton), Qt::LeftButton);
  }
  // Every copy of the city the file holds (IPTC, XMP, the location shown), exactly as ExifTool reads it.
  static std::map<std::string, std::string> cityCopies(const std::shared_ptr<Node>& node) {
    const std::string output = pellora::testing::run(
        pellora::testing::exiftool(), {"-j", "-G1", "-a", "-charset", "utf8", "-IPTC:City", "-XMP:City",
                                       "-XMP-iptcExt:LocationShownCity", node->absolutePath});
    const QJsonObject read = QJsonDocument::fromJson(QByteArray::fromStdString(output))[0].toObject();
    std::map<std::string, std::string> copies;
    for (auto tag = read.begin(); tag != read.end(); ++tag) {
      if (tag.key() != "SourceFile") copies[tag.key().toStdString()] = tag.value().toVariant().toString().toStdString();
    }
    return copies;
  }
  // The menu's titles after "From Other Items", opened from the city field with the down arrow.
  std::vector<std::string> otherItemsCities() {
    focus(city->fakeComboBoxField);
    QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_Down);
    QMenu* menu = nullptr;
    if (!waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; })) return {};
    std::vector<std::string> titles;
    for (QAction* action : menu->actions()) titles.push_back(action->text().toStdString());
    menu->close();
    const auto header = std::find(titles.begin(), titles.end(), "From Other Items");
    return header == titles.end() ? std::vector<std::string>{} : std::vector<std::string>(header + 1, titles.end());
  }

  pellora::testing::TempDir folder;
};

// The city holds one line of what is pasted or typed: a line end or tab inside becomes a space,
// white space at either end (no-break spaces too) is dropped, and white space alone empties the
// field. Every copy in the file is that line, and the editor shows it, committed.
TEST_F(LocationEditorsOnRealFilesTest, TextPastedOrTypedIntoTheCityIsWrittenAsOneLine) {
  struct Case {
    const char* what;
    std::string text;
    bool pasted;
    std::string expected;  // empty: the file holds no city
  };
  const std::vector<Case> cases = {
      {"a line end after", "Lyon\n", true, "Lyon"},
      {"a line end inside", "Ly\non", true, "Ly on"},
      {"CR LF inside", "Ly\r\non", true, "Ly on"},
      {"a tab inside", "Ly\ton", true, "Ly on"},
      {"spaces around", "  Lyon  ", true, "Lyon"},
      {"no-break spaces around", "\u00A0Lyon\u00A0", true, "Lyon"},
      {"spaces typed around", "  Lyon ", false, "Lyon"},
      {"only spaces", "   ", true, ""},
      {"only a line end and a tab", "\n\t", true, ""},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto node = photo("p" + std::to_string(file++) + ".jpg");
    select({node}, "-33.856800", "Sydney");
    focus(city->fakeComboBoxField);
    if (c.pasted) {
      QApplication::clipboard()->setText(QString::fromStdString(c.text));
      QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(edit(city->fakeComboBoxField), QString::fromStdString(c.text));
    }
    ASSERT_EQ(edit(city->fakeComboBoxField)->text().toStdString(), c.pasted ? c.expected : c.text)
        << "a paste shows on one line at once; keys show as they are typed";
    QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return writesEnded() && city->currentValueOnDisk->value() == c.expected; }))
        << city->currentValueOnDisk->value();
    EXPECT_EQ(city->fakeComboBoxField->stringValue(), c.expected);
    EXPECT_FALSE(city->applyButton->isEnabled());
    const auto copies = cityCopies(node);
    if (c.expected.empty()) {
      EXPECT_TRUE(copies.empty()) << copies.begin()->first << "=" << copies.begin()->second;
    } else {
      EXPECT_EQ(copies.count("IPTC:City"), 1u);
    }
    for (const auto& [tag, value] : copies) EXPECT_EQ(value, c.expected) << tag;
  }
}

// A city that another program stored with a line end shows as text on one line, as the file's
// committed value; the table and the info pane show the same text.
TEST_F(LocationEditorsOnRealFilesTest, ACityStoredWithALineEndShowsAsOneLine) {
  const auto node = photo("a.jpg", "Ly\non\n");
  select({node}, "-33.856800", "Ly on");
  EXPECT_EQ(city->currentValueOnDisk->value(), "Ly on");
  EXPECT_EQ(city->fakeComboBoxField->textColor(), platform::Color::labelColor());
  EXPECT_FALSE(city->applyButton->isEnabled());
  EXPECT_EQ(node->getDisplayString("City"), DisplayStringWrapper(DisplayStringWrapper::Present{"Ly on "}));
}

// "From Other Items" lists each file's city whole, as the editor shows it, never the start of it
// that IPTC keeps (cut at 32 bytes, there on a space that the read drops).
TEST_F(LocationEditorsOnRealFilesTest, OtherItemsCitiesAreListedWhole) {
  const std::string hyphens = "Aberystwyth-upon-the-long-river-Teifi";
  const std::string spaces = "Aberystwyth upon the long river Teifi";
  const auto a = photo("a.jpg", hyphens);
  const auto b = photo("b.jpg", spaces);
  ASSERT_EQ(cityCopies(a)["IPTC:City"], "Aberystwyth-upon-the-long-river-") << "IPTC keeps the start";
  ASSERT_EQ(cityCopies(b)["IPTC:City"], "Aberystwyth upon the long river ");
  select({a}, "-33.856800", hyphens);
  select({b}, "-33.856800", spaces);
  select({photo("c.jpg")}, "-33.856800", "Sydney");
  const std::vector<std::string> others = otherItemsCities();
  for (const std::string& whole : {hyphens, spaces}) EXPECT_EQ(std::count(others.begin(), others.end(), whole), 1) << whole;
  for (const std::string& cut : {hyphens.substr(0, 32), spaces.substr(0, 31)}) {
    EXPECT_EQ(std::count(others.begin(), others.end(), cut), 0) << cut;
  }
}

// Once the editor's write has ended, the editor shows what the files now hold, with Apply
// disabled, even after a reset during the write showed them half written; text typed since the
// write began stays, with Apply enabled.
TEST_F(LocationEditorsOnRealFilesTest, AfterItsWriteTheEditorShowsWhatTheFilesHold) {
  const std::vector<std::shared_ptr<Node>> photos = {photo("a.jpg"), photo("b.jpg"), photo("c.jpg")};
  select(photos, "-33.856800", "Sydney");

  // The city written into every file, reset clicked while the second waits.
  direct.hold();
  focus(city->fakeComboBoxField);
  QTest::keyClicks(edit(city->fakeComboBoxField), "Porto");
  QTest::mouseClick(widget(city->applyButton), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return direct.calls().size() == 1; }));
  direct.release();
  ASSERT_TRUE(waitUntil([&] { return direct.calls().size() == 2; }));
  direct.hold();
  ASSERT_TRUE(waitUntil([&] { return direct.calls().size() == 3; }));
  QTest::mouseClick(widget(city->resetButton), Qt::LeftButton);
  direct.release();
  ASSERT_TRUE(waitUntil([&] { return writesEnded() && city->fakeComboBoxField->stringValue() == "Porto"; }))
      << city->fakeComboBoxField->stringValue();
  EXPECT_EQ(city->currentValueOnDisk->value(), "Porto");
  EXPECT_FALSE(city->applyButton->isEnabled());
  for (const auto& node : photos) EXPECT_EQ(pellora::testing::value(pellora::testing::tags(node->absolutePath), "IPTC:City"), "Porto");

  // The coordinates, one file failing, reset clicked during the write: the files now differ.
  direct.fail(photos[2]->absolutePath, "Permission denied");
  direct.hold();
  typePairAndClickApply("37.75", "46.25");
  ASSERT_TRUE(waitUntil([&] { return direct.calls().size() == 4; }));
  QTest::mouseClick(widget(gps->resetButton), Qt::LeftButton);
  direct.release();
  ASSERT_TRUE(waitUntil([&] { return writesEnded() && gps->latitudeField->placeholderString() == "Multiple Values"; }));
  EXPECT_EQ(gps->latitudeField->stringValue(), "");
  EXPECT_EQ(gps->longitudeField->stringValue(), "");
  EXPECT_EQ(gps->latitudeWall->layerBorderColor(), platform::Color::named("BorderBlue")) << "nothing pending";
  EXPECT_FALSE(gps->applyButton->isEnabled());
  EXPECT_EQ(alerts->alerts.size(), 1u);

  // Typed while the write runs: the new text stays, to be applied.
  direct.succeed(photos[2]->absolutePath);
  direct.hold();
  focus(city->fakeComboBoxField);
  QTest::keyClicks(edit(city->fakeComboBoxField), "Lyon");
  QTest::mouseClick(widget(city->applyButton), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return direct.calls().size() == 7; }));
  QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit(city->fakeComboBoxField), "Nice");
  direct.release();
  ASSERT_TRUE(waitUntil([&] { return writesEnded() && city->currentValueOnDisk->value() == "Lyon"; }));
  EXPECT_EQ(city->fakeComboBoxField->stringValue(), "Nice");
  EXPECT_TRUE(city->applyButton->isEnabled());
}

// Files that vanish during a batch (one deleted, one replaced by a folder) have no values when the
// selection is read again: an editor that showed what the files held, the one that wrote or the
// other, shows what they hold now, never its earlier value as an edit with Apply enabled; the
// remaining files, selected alone, show their values.
TEST_F(LocationEditorsOnRealFilesTest, AfterABatchInWhichFilesVanishedTheEditorsShowWhatTheFilesHold) {
  namespace fs = std::filesystem;
  const auto vanish = [](const std::shared_ptr<Node>& deleted, const std::shared_ptr<Node>& replaced) {
    fs::remove(deleted->absolutePath);
    fs::remove(replaced->absolutePath);
    fs::create_directory(replaced->absolutePath);
  };
  const auto nothingPending = [&] {
    EXPECT_EQ(gps->latitudeField->stringValue(), gps->currentLatitudeOnDisk->value());
    EXPECT_EQ(gps->longitudeField->stringValue(), gps->currentLongitudeOnDisk->value());
    EXPECT_FALSE(gps->applyButton->isEnabled());
    EXPECT_EQ(city->fakeComboBoxField->stringValue(), city->currentValueOnDisk->value());
    EXPECT_FALSE(city->applyButton->isEnabled());
  };
  // Starts a write and lets two files vanish while its first file is written. The vanished files
  // hold nothing, so both editors end empty; the writing editor's own update after its write comes
  // last, and its field emptied says it has arrived.
  const auto writeWhileTwoVanish = [&](const std::function<void()>& startWrite, const std::shared_ptr<Node>& deleted,
                                       const std::shared_ptr<Node>& replaced) {
    const std::size_t before = direct.calls().size();
    direct.hold();
    startWrite();
    ASSERT_TRUE(waitUntil([&] { return direct.calls().size() == before + 1; }));
    vanish(deleted, replaced);
    direct.release();
    ASSERT_TRUE(waitUntil([&] {
      return writesEnded() && gps->latitudeField->stringValue().empty() && gps->currentLatitudeOnDisk->value().empty() &&
             city->fakeComboBoxField->stringValue().empty() && city->currentValueOnDisk->value().empty();
    }));
    nothingPending();
  };
  const auto a = photo("a.jpg");
  const auto b = photo("b.jpg");
  const auto c = photo("c.jpg");
  const auto d = photo("d.jpg");
  select({a, b, c, d}, "-33.856800", "Sydney");

  // The coordinates written, two files vanishing while the first is written: the city editor
  // showed Sydney, which the vanished files no longer hold.
  ASSERT_NO_FATAL_FAILURE(writeWhileTwoVanish([&] { typePairAndClickApply("37.75", "46.25"); }, c, d));
  EXPECT_EQ(city->fakeComboBoxField->stringValue(), "");
  select({a, b}, "+37.750000", "Sydney");
  nothingPending();

  // The city written, two other files vanishing: the coordinate editor showed the coordinates of
  // its finished write, which the vanished files no longer hold.
  const auto e = photo("e.jpg");
  const auto f = photo("f.jpg");
  select({e, f}, "-33.856800", "Sydney");
  typePairAndClickApply("37.75", "46.25");
  ASSERT_TRUE(waitUntil([&] { return writesEnded() && gps->currentLongitudeOnDisk->value() == "+46.250000"; }));
  select({a, b, e, f}, "+37.750000", "Sydney");
  ASSERT_NO_FATAL_FAILURE(writeWhileTwoVanish(
      [&] {
        focus(city->fakeComboBoxField);
        QTest::keyClicks(edit(city->fakeComboBoxField), "Porto");
        QTest::mouseClick(widget(city->applyButton), Qt::LeftButton);
      },
      e, f));
  EXPECT_EQ(gps->latitudeField->stringValue(), "");
  select({a, b}, "+37.750000", "Porto");
  nothingPending();
}

// A city longer than IPTC's 32 bytes: IPTC keeps its start, the XMP copy the whole; once written
// the editor holds it as committed, Apply disabled, and Return writes nothing again.
TEST_F(LocationEditorsOnRealFilesTest, ACityLongerThanIPTCTakesIsCommittedByItsWrite) {
  const std::vector<std::shared_ptr<Node>> photos = {photo("a.jpg"), photo("b.jpg")};
  select(photos, "-33.856800", "Sydney");
  // 40 bytes, the limit falling inside the "ã".
  const std::string whole = "Llanfairpwllgwyngyll da Praia São Tomé";
  focus(city->fakeComboBoxField);
  QApplication::clipboard()->setText(QString::fromStdString(whole));  // keys type ASCII only
  QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return writesEnded() && city->currentValueOnDisk->value() == whole; }))
      << city->currentValueOnDisk->value();
  EXPECT_EQ(city->fakeComboBoxField->stringValue(), whole);
  EXPECT_FALSE(city->applyButton->isEnabled());
  for (const auto& node : photos) {
    const auto tags = pellora::testing::tags(node->absolutePath);
    EXPECT_EQ(pellora::testing::value(tags, "IPTC:City"), "Llanfairpwllgwyngyll da Praia S") << "cut on a character";
    EXPECT_EQ(pellora::testing::value(tags, "XMP-photoshop:City"), whole);
  }
  QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_Return);
  focus(gps->latitudeField);

  // Selected afresh, the files show the whole city, nothing pending.
  select({photos[0]}, "-33.856800", whole);
  select(photos, "-33.856800", whole);
  EXPECT_FALSE(city->applyButton->isEnabled());
  EXPECT_EQ(direct.calls().size(), 2u) << "written once";
}
}  // namespace

// The city editor as a user works it: a city typed and then Apply clicked (leaving the field
// commits and writes it, so the click finds Apply disabled), or Return pressed; Space and further
// clicks on Apply while the write runs add nothing: each selected file is written once.
TEST_F(LocationEditorsWidgetTest, ACityTypedAndAppliedByClickOrByKeysWritesEachFileOnce) {
  for (const bool byReturn : {false, true}) {
    SCOPED_TRACE(byReturn ? "Return" : "click");
    const auto first = file("1", "2", "Bergen");
    const auto second = file("1", "2", "Bergen");
    select({first, second}, "+1.000000", "Bergen");
    const std::size_t before = direct.calls().size();
    const std::size_t queuedBefore = queued.calls().size();
    const std::string typed = byReturn ? "Porto" : "Oslo";

    direct.hold();
    focus(city->fakeComboBoxField);
    QTest::keyClicks(edit(city->fakeComboBoxField), QString::fromStdString(typed));
    if (byReturn) {
      QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_Return);
    } else {
      QTest::mouseClick(widget(city->applyButton), Qt::LeftButton);
    }
    ASSERT_TRUE(waitUntil([&] { return direct.calls().size() > before; }));
    EXPECT_FALSE(city->applyButton->isEnabled());
    QTest::keyClick(widget(city->applyButton), Qt::Key_Space);
    QTest::mouseClick(widget(city->applyButton), Qt::LeftButton);
    if (byReturn) QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_Return);
    direct.release();
    ASSERT_TRUE(waitUntil([&] { return !DirectTagWriter::hasPendingWrites(); }));

    const auto calls = direct.calls();
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_EQ(calls[before].path, first->absolutePath);
    EXPECT_EQ(calls[before + 1].path, second->absolutePath);
    EXPECT_EQ(written(calls[before].pairs, "City"), typed);
    EXPECT_EQ(queued.calls().size(), queuedBefore);
  }
}

// Text whose one line is the city the files hold changes nothing: Apply stays disabled, the text
// is not marked uncommitted, and Return writes nothing.
TEST_F(LocationEditorsWidgetTest, PastedTextThatIsTheFilesCityOnOneLineWritesNothing) {
  select({file("1", "2", "Bergen"), file("1", "2", "Bergen")}, "+1.000000", "Bergen");
  const std::size_t before = direct.calls().size();
  for (const char* pasted : {"Bergen\n", " Bergen\t", "\u00A0Bergen"}) {
    SCOPED_TRACE(pasted);
    focus(city->fakeComboBoxField);
    QApplication::clipboard()->setText(QString::fromUtf8(pasted));
    QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_V, Qt::ControlModifier);
    // Shown on one line from the paste on; a no-break space alone before the city is what one key
    // could have typed, and stays until the field is committed.
    const std::string shown = std::string(pasted).starts_with("\u00A0") ? pasted : "Bergen";
    ASSERT_EQ(city->fakeComboBoxField->stringValue(), shown);
    EXPECT_EQ(edit(city->fakeComboBoxField)->text().toStdString(), shown);
    EXPECT_FALSE(city->applyButton->isEnabled());
    EXPECT_EQ(city->fakeComboBoxField->textColor(), platform::Color::labelColor());
    QTest::keyClick(edit(city->fakeComboBoxField), Qt::Key_Return);
  }
  focus(gps->latitudeField);
  EXPECT_EQ(direct.calls().size(), before);
}

// Moving on to other files (here the selection set as the table, the item buttons, the Go menu or
// the map set it) writes an edit typed in any field into the files it was typed for, one file or
// three, and the field then shows the new files' values; the new files get nothing. An edit
// abandoned with Escape is written nowhere.
TEST_F(LocationEditorsWidgetTest, MovingOnToOtherFilesWritesTheTypedEditIntoTheFilesItWasTypedFor) {
  enum class Editor { latitude, longitude, city };
  enum class To { otherFile, nothing };
  for (const int count : {1, 3}) {
    for (const Editor editor : {Editor::latitude, Editor::longitude, Editor::city}) {
      for (const To to : {To::otherFile, To::nothing}) {
        for (const bool abandoned : {false, true}) {
          SCOPED_TRACE(std::to_string(count) + " files, editor " + std::to_string(static_cast<int>(editor)) +
                       (to == To::nothing ? ", to nothing" : ", to another file") + (abandoned ? ", Escape" : ""));
          std::vector<std::shared_ptr<Node>> nodes;
          for (int i = 0; i < count; ++i) nodes.push_back(file("1", "2", "Gent"));
          select(nodes, "+1.000000", "Gent");
          const std::size_t before = direct.calls().size();
          const auto& field = editor == Editor::latitude    ? gps->latitudeField
                              : editor == Editor::longitude ? gps->longitudeField
                                                            : city->fakeComboBoxField;
          focus(field);
          QTest::keyClicks(edit(field), editor == Editor::city ? "Lucca" : "43.84");
          if (abandoned) QTest::keyClick(edit(field), Qt::Key_Escape);
          EXPECT_TRUE(edit(field)->hasFocus());

          if (to == To::otherFile) {
            select({file("5", "6", "Oslo")}, "+5.000000", "Oslo");
          } else {
            select({}, "", "");
          }
          EXPECT_EQ(field->stringValue(), to == To::nothing                ? ""
                                          : editor == Editor::longitude ? "+6.000000"
                                          : editor == Editor::latitude  ? "+5.000000"
                                                                        : "Oslo");
          ASSERT_TRUE(waitUntil([&] { return !DirectTagWriter::hasPendingWrites(); }));
          const auto calls = direct.calls();
          if (abandoned) {
            EXPECT_EQ(calls.size(), before);
            continue;
          }
          ASSERT_EQ(calls.size(), before + count);
          for (int i = 0; i < count; ++i) {
            const Pairs& pairs = calls[before + i].pairs;
            EXPECT_EQ(calls[before + i].path, nodes[i]->absolutePath);
            if (editor == Editor::city) {
              EXPECT_EQ(pairs, (Pairs{"City", "Lucca"}));
            } else {
              EXPECT_EQ(written(pairs, "GPSLatitude#"), editor == Editor::latitude ? "+43.840000" : "+1.000000");
              EXPECT_EQ(written(pairs, "GPSLongitude#"), editor == Editor::longitude ? "+43.840000" : "+2.000000");
            }
          }
        }
      }
    }
  }
}

// Escape in a field without an edit goes on to the window (here its cancel button); with an edit it
// discards the edit and stops there.
TEST_F(LocationEditorsWidgetTest, EscapeWithoutAnEditReachesTheWindow) {
  int cancelled = 0;
  auto cancel = std::make_shared<platform::Button>(platform::Rect(300, 0, 80, 20));
  cancel->setTitle("Cancel");
  cancel->setKeyEquivalent("\x1b");
  cancel->setAction([&](platform::Control&) { ++cancelled; });
  window.contentView()->addSubview(cancel);
  select({file("1", "2", "Gent")}, "+1.000000", "Gent");
  for (const auto& field : {city->fakeComboBoxField, gps->latitudeField, gps->longitudeField}) {
    SCOPED_TRACE(field->identifier());
    cancelled = 0;
    focus(field);
    QTest::keyClick(edit(field), Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    QTest::keyClicks(edit(field), field == city->fakeComboBoxField ? "Lucca" : "7");
    QTest::keyClick(edit(field), Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1) << "Escape discarded the edit and went no further";
    EXPECT_FALSE(city->applyButton->isEnabled() || gps->applyButton->isEnabled());
  }
}

// A click on a button while a field holds an edit not yet written leaves the field the keyboard
// (reset discards the edit; Space then goes on in the field); without one the click takes it, so
// Space presses what was clicked.
TEST_F(LocationEditorsWidgetTest, AClickOnAButtonTakesTheKeyboardUnlessAFieldHoldsAnEdit) {
  select({file("1", "2", "Gent")}, "+1.000000", "Gent");
  focus(city->fakeComboBoxField);
  QTest::keyClicks(edit(city->fakeComboBoxField), "Lucca");
  QTest::mouseClick(widget(gps->resetButton), Qt::LeftButton);
  EXPECT_EQ(window.firstResponder(), city->fakeComboBoxField.get()) << "the edit keeps the keyboard";
  QTest::mouseClick(widget(city->resetButton), Qt::LeftButton);
  EXPECT_EQ(window.firstResponder(), city->fakeComboBoxField.get());
  EXPECT_EQ(city->fakeComboBoxField->stringValue(), "Gent") << "reset discarded the edit";
  // No edit any more: the click takes the keyboard.
  QTest::mouseClick(widget(gps->resetButton), Qt::LeftButton);
  EXPECT_EQ(window.firstResponder(), gps->resetButton.get());
  EXPECT_TRUE(widget(gps->resetButton)->hasFocus());
  // Typed coordinates, then a click on the copy button: the latitude keeps the keyboard.
  focus(gps->latitudeField);
  QTest::keyClicks(edit(gps->latitudeField), "7");
  QTest::mouseClick(widget(gps->copyDMSButton), Qt::LeftButton);
  EXPECT_EQ(window.firstResponder(), gps->latitudeField.get());
  QTest::keyClick(edit(gps->latitudeField), Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return !DirectTagWriter::hasPendingWrites() && !engine->hasPendingWrites(); }));
  EXPECT_TRUE(direct.calls().empty() && queued.calls().empty()) << "no click wrote the edit";
}

// Three real photos: a city typed for the first and a position typed for all three are in the
// files, as ExifTool reads them, once the selection has moved on (to the next file, to nothing).
TEST_F(LocationEditorsOnRealFilesTest, MovingOnWritesTheTypedEditIntoTheFiles) {
  const std::vector<std::shared_ptr<Node>> photos{photo("a.jpg"), photo("b.jpg"), photo("c.jpg")};
  select({photos[0]}, "-33.856800", "Sydney");
  focus(city->fakeComboBoxField);
  QTest::keyClicks(edit(city->fakeComboBoxField), "Lucca");
  select({photos[1]}, "-33.856800", "Sydney");
  select(photos, "-33.856800", "");
  focus(gps->latitudeField);
  QTest::keyClicks(edit(gps->latitudeField), "43.84");
  select({}, "", "");
  ASSERT_TRUE(waitUntil([&] { return writesEnded(); }));
  EXPECT_EQ(cityCopies(photos[0]).at("IPTC:City"), "Lucca");
  EXPECT_EQ(cityCopies(photos[1]).at("IPTC:City"), "Sydney");
  for (const auto& node : photos) {
    const std::string latitude = pellora::testing::run(pellora::testing::exiftool(), {"-s3", "-n", "-GPSLatitude", node->absolutePath});
    EXPECT_EQ(latitude.substr(0, 5), "43.84") << node->name;
  }
}

// A text is an edit only when it reads as other than the value the field showed for the files:
// a space typed after a coordinate, a trailing zero, or a paste of the shown value with line ends,
// tabs or no-break spaces (shown on one line as it arrives) is not marked, leaves Apply disabled,
// and neither Return, the keyboard leaving the field nor moving on to other files writes it, so a
// file's value is never rounded by a write nobody asked for. A paste that reads as another value
// is an edit, shown on one line.
TEST_F(LocationEditorsWidgetTest, TextThatReadsAsTheShownValueIsNoEditOnAnyRoute) {
  enum class Field { latitude, longitude, city };
  enum class Route { returnKey, leaving, movingOn };
  struct Case {
    Field field;
    bool pasted;  // over the whole text; typed: after it
    std::string text;
    std::string shown;
    bool edit;
  };
  const std::vector<Case> cases = {
      {Field::latitude, false, " ", "+12.345679 ", false},
      {Field::latitude, false, "0", "+12.3456790", false},
      {Field::latitude, true, "+12.345679\n", "+12.345679", false},
      {Field::longitude, true, "\u00A098.765432\r\n", "98.765432", false},
      {Field::longitude, true, "\t+98.765432\u00A0", "+98.765432", false},
      {Field::city, false, " ", "Gent ", false},
      {Field::latitude, true, "44.5\r\n", "44.5", true},
      {Field::longitude, true, "-70.25\t\n", "-70.25", true},
  };
  for (const Case& c : cases) {
    for (const Route route : {Route::returnKey, Route::leaving, Route::movingOn}) {
      SCOPED_TRACE(c.text + (c.pasted ? " pasted, route " : " typed, route ") + std::to_string(static_cast<int>(route)));
      select({file("12.3456789", "98.7654321", "Gent")}, "+12.345679", "Gent");
      const std::size_t writesBefore = queued.calls().size() + direct.calls().size();
      const auto& field = c.field == Field::latitude    ? gps->latitudeField
                          : c.field == Field::longitude ? gps->longitudeField
                                                        : city->fakeComboBoxField;
      const auto& apply = c.field == Field::city ? city->applyButton : gps->applyButton;
      focus(field);
      if (c.pasted) {
        QApplication::clipboard()->setText(QString::fromStdString(c.text));
        QTest::keyClick(edit(field), Qt::Key_V, Qt::ControlModifier);
      } else {
        QTest::keyClick(edit(field), Qt::Key_End);
        QTest::keyClicks(edit(field), QString::fromStdString(c.text));
      }
      EXPECT_EQ(field->stringValue(), c.shown);
      EXPECT_EQ(edit(field)->text().toStdString(), c.shown);
      EXPECT_EQ(apply->isEnabled(), c.edit);
      if (c.field == Field::city) {
        EXPECT_EQ(city->fakeComboBoxField->textColor(), platform::Color::labelColor());
        EXPECT_FALSE(city->holdsUnwrittenEdit());
      } else {
        EXPECT_EQ(gps->latitudeWall->layerBorderColor() == platform::Color::named("BorderBlue"), !c.edit);
        EXPECT_EQ(gps->holdsUnwrittenEdit(), c.edit);
      }
      if (c.edit) {
        QTest::keyClick(edit(field), Qt::Key_Escape);
        break;
      }
      switch (route) {
        case Route::returnKey: QTest::keyClick(edit(field), Qt::Key_Return); break;
        case Route::leaving: focus(c.field == Field::city ? gps->latitudeField : city->fakeComboBoxField); break;
        case Route::movingOn: select({file("5", "6", "Oslo")}, "+5.000000", "Oslo"); break;
      }
      DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
      ASSERT_TRUE(waitUntil([&] { return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites(); }));
      EXPECT_EQ(queued.calls().size() + direct.calls().size(), writesBefore);
    }
  }
}

// Files that leave the list (their source removed: the files are let go, then the table empties)
// while a field holds an edit typed for them get the edit first, as moving on gives it.
TEST_F(LocationEditorsWidgetTest, RemovingTheFilesWritesTheirTypedEditFirst) {
  for (const bool coordinates : {false, true}) {
    SCOPED_TRACE(coordinates ? "latitude" : "city");
    const std::vector<std::shared_ptr<Node>> nodes{file("1", "2", "Gent"), file("1", "2", "Gent")};
    select(nodes, "+1.000000", "Gent");
    const std::size_t before = direct.calls().size();
    const auto& field = coordinates ? gps->latitudeField : city->fakeComboBoxField;
    focus(field);
    QTest::keyClicks(edit(field), coordinates ? "43.84" : "Lucca");
    DataCoordinator::shared().withdraw(nodes);
    select({}, "", "");
    ASSERT_TRUE(waitUntil([&] { return !DirectTagWriter::hasPendingWrites(); }));
    const auto calls = direct.calls();
    ASSERT_EQ(calls.size(), before + 2);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(calls[before + i].path, nodes[i]->absolutePath);
      if (coordinates) {
        EXPECT_EQ(written(calls[before + i].pairs, "GPSLatitude#"), "+43.840000");
        EXPECT_EQ(written(calls[before + i].pairs, "GPSLongitude#"), "+2.000000");
      } else {
        EXPECT_EQ(calls[before + i].pairs, (Pairs{"City", "Lucca"}));
      }
    }
  }
}

// Typed coordinates that cannot be written are written nowhere when the user moves on, and the
// editor says so, and why, for the status line; typing again, or moving on with nothing left
// unwritten, clears it.
TEST_F(LocationEditorsWidgetTest, CoordinatesThatCannotBeWrittenOnMovingOnAreToldWhy) {
  const std::string unreadable = "The coordinates cannot be read";
  const std::string alone = "Both a latitude and a longitude are needed";
  const std::string otherAxis = "A latitude takes the letters N and S only, a longitude E and W only.";
  struct Case {
    bool intoLatitude;
    std::string keys;
    std::string reason;
    bool multipleValues = false;  // the files hold several positions: both fields start empty
  };
  const std::vector<Case> cases = {
      {true, "91", unreadable},       {true, "abc", unreadable},
      {true, "1,2,3", unreadable},    {false, "181", unreadable},
      {true, "45.5", alone, true},    {false, "", alone},
      {true, "12.5 W", otherAxis},    {false, "98.5 N", otherAxis},
      {true, "12.5 E, 98.5 W", otherAxis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    if (c.multipleValues) {
      select({file("1", "2"), file("3", "4")}, "");
    } else {
      select({file("1", "2")}, "+1.000000");
    }
    const std::size_t writesBefore = queued.calls().size() + direct.calls().size();
    focus(c.intoLatitude ? gps->latitudeField : gps->longitudeField);
    if (c.keys.empty()) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    } else {
      typeWhereTheKeyboardIs(c.keys);
    }
    ASSERT_TRUE(gps->holdsUnwrittenEdit());
    select({file("5", "6")}, "+5.000000");
    const std::string note = gps->notWrittenNote->value();
    EXPECT_TRUE(note.starts_with("The typed coordinates were not written: " + c.reason)) << note;
    DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
    ASSERT_TRUE(waitUntil([&] { return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites(); }));
    EXPECT_EQ(queued.calls().size() + direct.calls().size(), writesBefore);
    focus(gps->latitudeField);
    typeWhereTheKeyboardIs("7");
    EXPECT_EQ(gps->notWrittenNote->value(), "");
    QTest::keyClick(edit(gps->latitudeField), Qt::Key_Escape);
  }
  // A pair that is written, and moving on without an edit, tell nothing.
  focus(gps->latitudeField);
  typeWhereTheKeyboardIs("91");
  select({file("1", "2")}, "+1.000000");
  ASSERT_FALSE(gps->notWrittenNote->value().empty());
  focus(gps->latitudeField);
  typeWhereTheKeyboardIs("8");
  select({file("5", "6")}, "+5.000000");
  EXPECT_EQ(gps->notWrittenNote->value(), "");
  select({file("1", "2")}, "+1.000000");
  EXPECT_EQ(gps->notWrittenNote->value(), "");
  ASSERT_TRUE(waitUntil([&] { return !DirectTagWriter::hasPendingWrites(); }));
}

// A click whose action writes the field's edit (a button that moves on to the next file, as the
// item buttons do) leaves no edit to keep the keyboard for: the button takes it, so Space presses
// it again. Apply, disabled by the write it starts, hands it to the field; reset, which writes
// nothing, leaves it in the field.
TEST_F(LocationEditorsWidgetTest, AClickWhoseActionWroteTheEditTakesTheKeyboard) {
  // Files written are read again (these from nowhere): each case has its own.
  std::vector<std::shared_ptr<Node>> files;
  const auto freshFiles = [&] { files = {file("1", "2", "Gent"), file("3", "4", "Oslo"), file("5", "6", "Rome")}; };
  std::size_t next = 0;
  auto nextButton = std::make_shared<platform::Button>(platform::Rect(300, 140, 80, 24));
  nextButton->setTitle("Next");
  nextButton->setAction([&](platform::Control&) { model->selectedNodes->setValue({files[++next % files.size()]}); });
  window.contentView()->addSubview(nextButton);
  const auto nextWidget = [&] { return platform::ControlPeer::of(*nextButton)->controlWidget(); };
  for (const bool coordinates : {true, false}) {
    SCOPED_TRACE(coordinates ? "latitude" : "city");
    next = 0;
    freshFiles();
    select({files[0]}, "+1.000000", "Gent");
    const std::size_t before = direct.calls().size();
    const auto& field = coordinates ? gps->latitudeField : city->fakeComboBoxField;
    focus(field);
    QTest::keyClicks(edit(field), coordinates ? "43.84" : "Lucca");
    QTest::mouseClick(nextWidget(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return nextWidget()->hasFocus(); })) << "the click moved on and wrote the edit";
    EXPECT_EQ(window.firstResponder(), nextButton.get());
    EXPECT_EQ(model->selectedNodes->value().front(), files[1]);
    QTest::keyClick(nextWidget(), Qt::Key_Space);
    EXPECT_EQ(model->selectedNodes->value().front(), files[2]) << "Space pressed the button again";
    ASSERT_TRUE(waitUntil([&] { return !DirectTagWriter::hasPendingWrites(); }));
    ASSERT_EQ(direct.calls().size(), before + 1);
    EXPECT_EQ(direct.calls()[before].path, files[0]->absolutePath);
  }
  // Apply writes the edit and is disabled by it: the keyboard stays in the field.
  freshFiles();
  select({files[0]}, "+1.000000", "Gent");
  focus(city->fakeComboBoxField);
  QTest::keyClicks(edit(city->fakeComboBoxField), "Lucca");
  QTest::mouseClick(widget(city->applyButton), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !DirectTagWriter::hasPendingWrites(); }));
  QApplication::processEvents();
  EXPECT_EQ(window.firstResponder(), city->fakeComboBoxField.get()) << "Apply, disabled, hands it to the field";
  focus(gps->latitudeField);
  QTest::keyClicks(edit(gps->latitudeField), "7");
  QTest::mouseClick(widget(gps->resetButton), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !DirectTagWriter::hasPendingWrites(); }));
  QApplication::processEvents();
  EXPECT_EQ(window.firstResponder(), gps->latitudeField.get()) << "reset wrote nothing: the field keeps it";
  nextButton->removeFromSuperview();
}

namespace {
// Runs a step when an alert is shown, as if the user did it right then, and records the alert.
class StepOnAlert : public pellora::testing::RecordingAlertPresenter {
 public:
  std::function<void()> step;
  int runModal(const platform::AlertContent& alert) override {
    if (const auto once = std::exchange(step, nullptr)) once();
    return RecordingAlertPresenter::runModal(alert);
  }
};
}  // namespace

// What each editor's write has taken is no edit left to write: once the write has begun (and
// until the files read again are shown, also after it failed) the editor holds no unwritten edit,
// so moving on writes nothing again (here the user moves on the moment the failure is told, before
// the files are shown again). Typed away and back to the value being written, the text is still
// what the write takes: moving on while the write runs adds no second write.
TEST_F(LocationEditorsWidgetTest, AnEditAWriteHasTakenIsNotWrittenAgainOnMovingOn) {
  const auto stepping = std::make_shared<StepOnAlert>();
  platform::Alert::installPresenter(stepping);
  for (const bool coordinates : {false, true}) {
    SCOPED_TRACE(coordinates ? "longitude" : "city");
    const auto& field = coordinates ? gps->longitudeField : city->fakeComboBoxField;
    const auto holds = [&] { return coordinates ? gps->holdsUnwrittenEdit() : city->holdsUnwrittenEdit(); };
    const std::string typed = coordinates ? "43.84" : "Lucca";

    // A write that fails.
    const auto failing = file("1", "2", "Gent");
    select({failing}, "+1.000000", "Gent");
    direct.fail(failing->absolutePath, "Disk is full");
    std::size_t before = direct.calls().size();
    focus(field);
    QTest::keyClicks(edit(field), QString::fromStdString(typed));
    std::optional<bool> heldWhenTold;
    stepping->step = [&] {
      heldWhenTold = holds();
      model->selectedNodes->setValue({file("5", "6", "Oslo")});
    };
    QTest::keyClick(edit(field), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return heldWhenTold.has_value() && !DirectTagWriter::hasPendingWrites(); }));
    EXPECT_FALSE(*heldWhenTold) << "the failed write took the edit";
    EXPECT_EQ(direct.calls().size(), before + 1) << "moving on wrote it no second time";
    direct.succeed(failing->absolutePath);

    // Typed away and back while the write runs.
    select({file("1", "2", "Gent")}, "+1.000000", "Gent");
    const std::size_t queuedBefore = queued.calls().size();
    before = direct.calls().size();
    (coordinates ? queued : direct).hold();
    focus(coordinates ? gps->latitudeField : city->fakeComboBoxField);
    const auto& typedIn = coordinates ? gps->latitudeField : city->fakeComboBoxField;
    QTest::keyClicks(edit(typedIn), QString::fromStdString(typed));
    QTest::keyClick(edit(typedIn), Qt::Key_Return);  // queued from the latitude, direct from the city
    ASSERT_TRUE(waitUntil([&] { return queued.calls().size() + direct.calls().size() == queuedBefore + before + 1; }));
    QTest::keyClick(edit(typedIn), Qt::Key_End);
    QTest::keyClicks(edit(typedIn), "9");
    EXPECT_TRUE(holds());
    QTest::keyClick(edit(typedIn), Qt::Key_Backspace);
    EXPECT_FALSE(holds()) << "the text is what the write takes";
    select({file("5", "6", "Oslo")}, "+5.000000", "Oslo");
    (coordinates ? queued : direct).release();
    ASSERT_TRUE(waitUntil([&] { return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites(); }));
    EXPECT_EQ(queued.calls().size() + direct.calls().size(), queuedBefore + before + 1);
  }
  platform::Alert::installPresenter(alerts);
}

// The DMS and DMM texts the copy buttons give, pasted back into a field, read as the position
// shown: no edit, nothing written on moving on. A position with more digits than the editor
// shows is shown (and compared) at six decimals.
TEST_F(LocationEditorsWidgetTest, TheCopiedTextsPastedBackAreNoEdit) {
  for (const bool dmm : {false, true}) {
    for (const bool intoLatitude : {true, false}) {
      SCOPED_TRACE(std::string(dmm ? "DMM" : "DMS") + (intoLatitude ? " into the latitude" : " into the longitude"));
      select({file("-33.8567844", "151.2152967")}, "-33.856784");
      const std::size_t writesBefore = direct.calls().size() + queued.calls().size();
      QApplication::clipboard()->clear();
      QTest::mouseClick(widget(dmm ? gps->copyDMMButton : gps->copyDMSButton), Qt::LeftButton);
      ASSERT_FALSE(QApplication::clipboard()->text().isEmpty());
      focus(intoLatitude ? gps->latitudeField : gps->longitudeField);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(gps->latitudeField->stringValue(), "-33.856784");
      EXPECT_EQ(gps->longitudeField->stringValue(), "+151.215297");
      EXPECT_FALSE(gps->isModified());
      EXPECT_FALSE(gps->applyButton->isEnabled());
      EXPECT_EQ(gps->latitudeWall->layerBorderColor(), platform::Color::named("BorderBlue"));
      select({file("5", "6")}, "+5.000000");
      ASSERT_TRUE(waitUntil([&] { return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites(); }));
      EXPECT_EQ(direct.calls().size() + queued.calls().size(), writesBefore) << "the paste moved the file";
    }
  }
}

// A pasted coordinate brings characters that draw nothing (a zero-width space, a byte order mark, a
// word joiner, a direction mark) from where it was copied: they are dropped, and the text reads.
TEST_F(LocationEditorsWidgetTest, CharactersThatDrawNothingAreDroppedFromAPaste) {
  select({file("1", "2")}, "+1.000000");
  focus(gps->latitudeField);
  QApplication::clipboard()->setText(QString::fromUtf8("\u200B12.5\u200C\u200D\u2060\uFEFF\u200E"));
  QTest::keyClick(edit(gps->latitudeField), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(gps->latitudeField->stringValue(), "12.5");
  EXPECT_TRUE(gps->isInputValid());
  EXPECT_EQ(gps->latitudeWall->layerBorderColor(), platform::Color::named("UncommittedTextColor"));
  // A pair, with one between the number and its letter.
  QApplication::clipboard()->setText(QString::fromUtf8("48.85 \u200BN,\uFEFF 2.35 E\u200B"));
  focus(gps->latitudeField);
  QTest::keyClick(edit(gps->latitudeField), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(gps->latitudeField->stringValue(), "+48.850000");
  EXPECT_EQ(gps->longitudeField->stringValue(), "+2.350000");
  QTest::keyClick(edit(gps->latitudeField), Qt::Key_Escape);
}
