// The window's map as a user gets it: the launched program with the default output format, its
// fixture files read by the real readers. Only the files' markers and clusters lie on the map, in
// their selection colours; a click on a marker selects its file in the table; the pointer-mode
// buttons are drawn pressed for the chosen mode only.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LaunchedWindowTesting.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "views/map/MapDelegate.h"
#include "views/map/MapWallControls.h"
#include "views/map/MediaFileMapAnnotation.h"
#include "filelist/OutputEngine.h"
#include "location/OutputFormatIndexEnum.h"
#include "platform/map/Annotation.h"
#include "platform/map/MapView.h"
#include "platform/qt/AutomationMap.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/PeerWidget.h"
#include "platform/qt/ViewImage.h"
#include "platform/ui/Color.h"

using namespace pellora;

namespace {
using namespace pellora::testing;
using platform::Color;
using platform::LocationCoordinate2D;

// Where the fixtures were taken: two files at the one place in Sydney, one in Rio.
constexpr LocationCoordinate2D sydney{-33.8568, 151.2153};
constexpr LocationCoordinate2D rio{-22.9519, -43.2105};

bool near(QColor pixel, const Color& expected, int tolerance = 10) {
  const Color c = expected.resolved();
  const QColor e = QColor::fromRgbF(c.red, c.green, c.blue);
  return std::abs(pixel.red() - e.red()) <= tolerance && std::abs(pixel.green() - e.green()) <= tolerance &&
         std::abs(pixel.blue() - e.blue()) <= tolerance;
}

class WindowMapScreenTest : public LaunchedWindowTest {
 protected:
  // The combined tab, once every file is read, its markers made and the list's rendering finished.
  void showTheMapWhenAllIsRead() {
    model->previewMode->setValue(2);
    OutputEngine& engine = *delegate->outputEngine;
    ASSERT_TRUE(eventually([&] {
      return content->mapDelegate->markers().size() == 3 && engine.currentOutputString().has_value() &&
             engine.isIdle() && DataCoordinator::shared().queue().operationCount() == 0 &&
             !content->mapView->isHiddenOrHasHiddenAncestor();
    })) << content->mapDelegate->markers().size();
    layout();
  }

  platform::MapView& map() { return *content->mapView; }

  QImage picture() {
    layout();
    const QImage image = platform::renderImage(delegate->mainWindow->window()).convertToFormat(QImage::Format_RGB32);
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      const auto path = fs::temp_directory_path() / ("pellora-window-map-" + std::to_string(::getpid()) + ".png");
      image.save(QString::fromStdString(path.string()));
      std::printf("snapshot: %s\n", path.c_str());
    }
    return image;
  }
  // The pixel a little above a coordinate: in its marker's balloon, below the glyph.
  QColor balloonAt(const QImage& image, LocationCoordinate2D coordinate) {
    const platform::Point point = map().convertCoordinateToPoint(coordinate, nullptr);
    return image.pixelColor(static_cast<int>(std::lround(point.x)),
                            static_cast<int>(std::lround(image.height() - point.y - 9)));
  }

  std::string selectedFileInTable() {
    const int row = content->previewTableView()->selectedRow();
    const auto& nodes = content->previewTableViewController->previewTableViewDataSource->nodes();
    return row >= 0 && row < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(row)]->name : "";
  }
};

TEST_F(WindowMapScreenTest, OnlyMarkersAndClustersShowInTheirColoursAndAClickOnAMarkerSelectsItsFile) {
  ASSERT_EQ(model->outputFormat->value(), OutputFormatIndexEnum::CSV);
  showTheMapWhenAllIsRead();
  map().setRegion({{-28, 54}, {40, 220}}, false);
  layout();

  // Each file with GPS once, as its marker; the two Sydney files in one cluster; nothing else.
  std::vector<std::string> marked;
  int clusters = 0;
  for (const auto& annotation : map().annotations()) {
    if (const auto* marker = dynamic_cast<const MediaFileMapAnnotation*>(annotation.get())) {
      marked.push_back(marker->node->name);
    } else {
      EXPECT_NE(dynamic_cast<const platform::ClusterAnnotation*>(annotation.get()), nullptr) << annotation->title();
      ++clusters;
    }
  }
  std::sort(marked.begin(), marked.end());
  EXPECT_EQ(marked, (std::vector<std::string>{"location_complete.jpg", "location_divergent_city.jpg", "photo.jpg"}));
  EXPECT_EQ(clusters, 1);

  // Nothing selected: grey, drawn on top.
  QImage image = picture();
  EXPECT_TRUE(near(balloonAt(image, rio), Color::grayColor()));
  EXPECT_TRUE(near(balloonAt(image, sydney), Color::systemGrayColor()));

  // A click on Rio's marker, on its balloon above the place, then one on the Sydney cluster.
  const auto* peer = platform::PeerWidget::of(map());
  ASSERT_NE(peer, nullptr);
  const auto click = [&](LocationCoordinate2D place) {
    const auto [target, point] = platform::widgetOverCoordinate(*peer, map(), place);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point.toPoint() - QPoint(0, 15));
  };
  click(rio);
  ASSERT_TRUE(eventually([&] { return selectedFileInTable() == "photo.jpg"; })) << selectedFileInTable();
  EXPECT_EQ(model->selectedNodes->value().size(), 1u);
  image = picture();
  EXPECT_TRUE(near(balloonAt(image, rio), Color::systemBlueColor()));
  EXPECT_TRUE(near(balloonAt(image, sydney), Color::systemGrayColor()));

  click(sydney);
  ASSERT_TRUE(eventually([&] { return model->selectedNodes->value().size() == 2; }));
  EXPECT_EQ(content->previewTableView()->selectedRowIndexes().size(), 2u);
  image = picture();
  EXPECT_TRUE(near(balloonAt(image, sydney), Color::systemBlueColor()));
  EXPECT_TRUE(near(balloonAt(image, rio), Color::grayColor()));
}

TEST_F(WindowMapScreenTest, OnlyTheChosenPointerModesButtonIsDrawnPressed) {
  showTheMapWhenAllIsRead();
  std::vector<QAbstractButton*> drawn;
  for (const auto& button : content->mapWallControls->modeButtons) {
    const auto* peer = platform::ControlPeer::of(*button);
    ASSERT_NE(peer, nullptr) << button->toolTip();
    drawn.push_back(qobject_cast<QAbstractButton*>(peer->controlWidget()));
    ASSERT_NE(drawn.back(), nullptr) << button->toolTip();
  }
  const auto pressed = [&] {
    std::vector<bool> found;
    for (const QAbstractButton* button : drawn) found.push_back(button->isCheckable() && button->isChecked());
    return found;
  };
  EXPECT_EQ(pressed(), (std::vector{true, false, false, false, false}));
  for (const std::size_t chosen : {1u, 2u, 0u}) {  // rubber band, drop pin, pointer again
    QTest::mouseClick(drawn[chosen], Qt::LeftButton);
    layout();
    std::vector<bool> expected(drawn.size(), false);
    expected[chosen] = true;
    EXPECT_EQ(pressed(), expected) << chosen;
  }
}

// Three hundred more files at the one place in Sydney, listed before Rio's photo.
class ManyFilesWindowMapTest : public WindowMapScreenTest {
 protected:
  static constexpr int copies = 300;
  void addFiles() override {
    for (int i = 0; i < copies; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "a_%03d.jpg", i);
      fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "location_complete.jpg", folder / name);
    }
  }
};

// A click on a marker in the Combined tab brings its file's row wholly into the table's visible
// part, as the window stands once its layout has settled.
TEST_F(ManyFilesWindowMapTest, AClickOnAMarkerScrollsItsRowWhollyIntoViewInTheCombinedTab) {
  model->previewMode->setValue(2);
  OutputEngine& engine = *delegate->outputEngine;
  ASSERT_TRUE(eventually([&] {
    return content->mapDelegate->markers().size() == copies + 3 && engine.isIdle() &&
           DataCoordinator::shared().queue().operationCount() == 0 && !content->mapView->isHiddenOrHasHiddenAncestor();
  })) << content->mapDelegate->markers().size();
  layout();
  map().setRegion({rio, {0.5, 0.5}}, false);
  layout();
  const auto* peer = platform::PeerWidget::of(map());
  ASSERT_NE(peer, nullptr);
  const auto [target, point] = platform::widgetOverCoordinate(*peer, map(), rio);
  ASSERT_NE(target, nullptr);
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point.toPoint() - QPoint(0, 15));
  ASSERT_TRUE(eventually([&] { return selectedFileInTable() == "photo.jpg"; })) << selectedFileInTable();

  platform::TableView& table = *content->previewTableView();
  const platform::View& clip = *content->previewTableScrollView->contentView();
  const int row = table.selectedRow();
  ASSERT_GT(row, copies);
  // Settled: a layout pass that finds nothing left to do.
  ASSERT_TRUE(eventually([&] {
    layout();
    return !delegate->mainWindow->window().contentView()->needsLayout();
  }));
  const platform::Rect visible = table.convertRectFromView(clip.bounds(), &clip), shown = table.rectOfRow(row);
  EXPECT_TRUE(visible.minY() <= shown.minY() && shown.maxY() <= visible.maxY())
      << row << ": " << platform::toString(shown) << " in " << platform::toString(visible);
}

}  // namespace

