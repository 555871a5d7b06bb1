// The GPS and city editors in a window on the parameter column's gold, painted offscreen in light
// and dark for each state: no selection, one file, several files with differing values, files
// still being read, an uncommitted value and an invalid one. Each control lies inside its fragment. Set
// PELLORA_KEEP_SNAPSHOTS to keep the pictures.
#include <gtest/gtest.h>

#include "../qt/PictureProbe.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "../catalogue/NodeTesting.h"
#include "EventLoopWaiting.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "location/DataModel.h"
#include "views/editors/GPSCoordinateComponent.h"
#include "views/editors/IPTCLocationComponent.h"
#include "platform/core/MainQueue.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/Snapshot.h"
#include "platform/qt/ViewImage.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "readers/DataCoordinator.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/bricks/PelloraKit.h"
#include "toolkit/bricks/SingleLineLabel.h"
#include "toolkit/bricks/SmartTextField.h"

using namespace pellora;
using pellora::testing::waitUntil;

namespace {
std::shared_ptr<Node> file(const std::string& name, const std::string& latitude, const std::string& city) {
  static int counter = 0;
  const std::string path = "/nonexistent-pellora-editor-screens/" + std::to_string(++counter) + "/" + name;
  auto& store = MetadataStorage::shared();
  if (!latitude.empty()) {
    store.storeString(path, MetadataSource::exifTool, "GPSLatitude#", latitude);
    store.storeString(path, MetadataSource::exifTool, "GPSLongitude#", "2.2945");
  }
  if (!city.empty()) store.storeString(path, MetadataSource::exifTool, "City", city);
  store.storeBoolValue(path, MetadataSource::exifTool, "retrieved", true);
  return FileNode::make(name, path, name);
}

// Everything queued on the main queue so far has run.
void waitForMainQueue() {
  bool done = false;
  platform::MainQueue::async([&] { done = true; });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The pixels of the picture that differ from its top left corner's: the ink drawn on the field.
int inkIn(const QImage& picture, int threshold = 40) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb background = image.pixel(0, 0);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (std::abs(qGray(pixel) - qGray(background)) > threshold) ++ink;
    }
  }
  return ink;
}

// With nothing selected the coordinate fields cannot be edited; they show "<none>" all the same.
TEST(LocationEditorsScreen, AFieldThatCannotBeEditedDrawsItsPlaceholder) {
  auto model = std::make_shared<DataModel>();
  auto gps = std::make_shared<GPSCoordinateComponent>("GPS Location:", "nothing selected", [model] { return model; });
  gps->buildStaticFragment();
  gps->configureListeners();
  platform::Window window(platform::Size{400, 80});
  window.setContentView(gps->staticFragment);
  window.makeKeyAndOrderFront();
  window.layoutIfNeeded();
  // The editor's first update gives the placeholder; the field's widget then draws it.
  ASSERT_TRUE(waitUntil([&] { return gps->latitudeField->placeholderString() == "<none>"; }));
  ASSERT_FALSE(gps->latitudeField->isEditable());
  ASSERT_TRUE(gps->latitudeField->stringValue().empty());
  QWidget* widget = platform::ControlPeer::of(*gps->latitudeField)->controlWidget();
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(waitUntil([&] { return inkIn(widget->grab().toImage()) > 20; })) << "the placeholder left no mark";

  gps->latitudeField->setPlaceholderString("");
  EXPECT_TRUE(waitUntil([&] { return inkIn(widget->grab().toImage()) == 0; })) << "ink without a placeholder";
  // Nothing the editor queued may be left for the window system's teardown.
  window.orderOut();
  waitForMainQueue();
}

TEST(LocationEditorsScreen, EachStateInLightAndDark) {
  auto model = std::make_shared<DataModel>();
  auto gps = std::make_shared<GPSCoordinateComponent>("GPS Location:", "nothing selected", [model] { return model; });
  auto city = std::make_shared<IPTCLocationComponent>("Paris", "nothing selected", "City:", "City", "computedCity",
                                                      [model] { return model; });
  gps->buildStaticFragment();
  city->buildStaticFragment();
  gps->configureListeners();
  city->configureListeners();

  platform::Window window(platform::Size{400, 160});
  auto stack = std::make_shared<platform::StackView>();
  stack->setOrientation(platform::Orientation::vertical);
  stack->setAlignment(platform::LayoutAttribute::leading);
  stack->setSpacing(0);
  stack->setWantsLayer(true);
  stack->layer()->backgroundColor = PelloraKit::parameterWallColor();
  stack->addArrangedSubview(gps->staticFragment);
  stack->addArrangedSubview(city->staticFragment);
  window.setContentView(stack);

  const auto paris = [] { return file("a.jpg", "48.858222", "Paris"); };
  // Both editors show the values of the selection last made.
  const auto selectionShown = [&] {
    ASSERT_TRUE(waitUntil([&] { return gps->valuesRequests.selectionShown() && city->valuesRequests.selectionShown(); }));
  };
  // Holds the reads of the files selected while they are read, until their state is painted.
  std::optional<pellora::testing::QueueHold> reads;
  const std::vector<std::pair<std::string, std::function<void()>>> states = {
      {"none", [&] { model->selectedNodes->setValue({}); }},
      {"one", [&] { model->selectedNodes->setValue({paris()}); }},
      {"several", [&] { model->selectedNodes->setValue({paris(), file("b.jpg", "10", "Lyon")}); }},
      {"being-read",
       [&] {
         model->selectedNodes->setValue({paris()});
         selectionShown();
         reads.emplace();
         const std::string path = pellora::testing::missingFile("c.jpg");
         model->selectedNodes->setValue({paris(), FileNode::make("c.jpg", path, "c.jpg")});
       }},
      {"uncommitted",
       [&] {
         model->selectedNodes->setValue({paris()});
         selectionShown();
         gps->latitudeField->setStringValue("-33.8688");
         gps->latitudeTyped("-33.8688");
         city->currentValueInInterface->setValue("Sydney");
       }},
      {"long-dms",
       [&] {
         model->selectedNodes->setValue({paris()});
         selectionShown();
         gps->latitudeField->setStringValue("-33.865143");
         gps->latitudeTyped("-33.865143");
         gps->longitudeField->setStringValue("151.215321");
         gps->longitudeTyped("151.215321");
       }},
      {"invalid",
       [&] {
         model->selectedNodes->setValue({paris()});
         selectionShown();
         gps->latitudeField->setStringValue("91");
         gps->latitudeTyped("91");
       }},
      {"invalid-beside-empty",
       [&] {
         model->selectedNodes->setValue({paris()});
         selectionShown();
         gps->longitudeField->setStringValue("");
         gps->longitudeTyped("");
         gps->latitudeField->setStringValue("abc");
         gps->latitudeTyped("abc");
       }},
  };
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    for (const auto& [name, apply] : states) {
      SCOPED_TRACE(name + (dark ? " dark" : " light"));
      // The state before is abandoned as reset abandons it: moving on would write a typed edit.
      gps->resetToValuesOnDisk();
      city->resetToValueOnDisk();
      apply();
      if (!reads) selectionShown();
      waitForMainQueue();
      window.makeKeyAndOrderFront();
      window.layoutIfNeeded();
      for (const platform::View* view : {static_cast<platform::View*>(gps->applyButton.get()),
                                         static_cast<platform::View*>(gps->addFlagButton.get()),
                                         static_cast<platform::View*>(gps->longitudeWall.get()),
                                         static_cast<platform::View*>(city->applyButton.get())}) {
        const platform::Rect frame = view->convertRectToView(view->bounds(), nullptr);
        EXPECT_GT(frame.width(), 0);
        EXPECT_LE(frame.maxX(), 400);
        EXPECT_GE(frame.minY(), 0);
      }
      // The DMS and DMM texts (each just before its copy button) show whole, inside the column.
      for (const auto& button : {gps->copyDMSButton, gps->copyDMMButton}) {
        const auto& siblings = button->superview()->subviews();
        const auto at = std::find(siblings.begin(), siblings.end(), button);
        ASSERT_NE(at, siblings.begin());
        const platform::View& text = **(at - 1);
        EXPECT_GE(text.frame().width() + 0.5, text.intrinsicContentSize().width);
        EXPECT_LE(button->convertRectToView(button->bounds(), nullptr).maxX(), 400);
      }
      // Invalid input says so on both lines, in ink.
      if (name.starts_with("invalid")) {
        const QImage picture = platform::renderImage(window);
        for (const auto& button : {gps->copyDMSButton, gps->copyDMMButton}) {
          const auto& siblings = button->superview()->subviews();
          const platform::View& line = **(std::find(siblings.begin(), siblings.end(), button) - 1);
          EXPECT_EQ(dynamic_cast<const SingleLineLabel&>(line).stringValue(), "<Invalid>");
          EXPECT_TRUE(button->isHidden());
          const platform::Rect frame = line.convertRectToView(line.bounds(), nullptr);
          const QRect area(static_cast<int>(frame.minX()), static_cast<int>(picture.height() - frame.maxY()),
                           static_cast<int>(frame.width()), static_cast<int>(frame.height()));
          EXPECT_GT(inkIn(picture.copy(area), 15), 20) << "no text on the line";
        }
      }
      // Both coordinate boxes lie on the text background, as the city field beside them does, and
      // what they show (a value, a placeholder, invalid input) reads there at 4.5:1; the border
      // reads at 3:1 on the box and on the gold around it.
      {
        const pellora::testing::PictureProbe probe(platform::renderImage(window), window.contentView()->frame().height());
        const QRgb field = probe.background(probe.areaOf(*city->fakeComboBoxField));
        for (const auto& box : {gps->latitudeWall, gps->longitudeWall}) {
          const QRect area = probe.areaOf(*box);
          QRect inside = area.adjusted(22, 3, -22, -3);  // between the corner squares
          EXPECT_EQ(probe.background(inside), field);
          if (name == "invalid-beside-empty" && box == gps->longitudeWall) continue;  // holds nothing
          EXPECT_GT(probe.inkCount(inside), 10);
          EXPECT_GE(probe.contrast(inside), 4.5);
          if (name.starts_with("invalid")) {
            const QRgb border = probe.image().pixel(area.center().x(), area.top());
            const QRgb gold = probe.image().pixel(area.center().x(), area.top() - 2);
            EXPECT_GE(pellora::testing::PictureProbe::contrastBetween(border, gold), 3.0);
            EXPECT_GE(pellora::testing::PictureProbe::contrastBetween(border, field), 3.0);
          }
        }
      }
      // Files still being read: every field says so, with nothing in it.
      if (reads) {
        for (const auto& field : {gps->latitudeField, gps->longitudeField, city->fakeComboBoxField}) {
          EXPECT_EQ(field->stringValue(), "");
          EXPECT_EQ(field->placeholderString(), "waiting...");
        }
        const pellora::testing::PictureProbe probe(platform::renderImage(window), window.contentView()->frame().height());
        EXPECT_GT(probe.inkCount(probe.areaOf(*city->fakeComboBoxField).adjusted(4, 3, -4, -3)), 10);
      }
      const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                         ("pellora-location-editors-" + name + (dark ? "-dark" : "-light") + "-" +
                                          std::to_string(::getpid()) + ".png");
      EXPECT_TRUE(platform::writePng(window, path));
      if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
        std::printf("snapshot: %s\n", path.c_str());
      } else {
        std::filesystem::remove(path);
      }
      reads.reset();
    }
  }
  platform::Appearance::setDark(false);
  model->selectedNodes->setValue({});
  DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
}
}  // namespace
