// The item table (Items and Combined tabs) and the narrow table beside the map (Horizontal tab) in
// the launched program: both always highlight the model's one selection, whichever way it was
// made (a click or keys in either table, Select All, the map, the stepper buttons, the Go menu),
// and the table a tab switch shows is scrolled to the first selected file.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "LaunchedWindowTesting.h"
#include "filelist/OutputEngine.h"
#include "platform/map/Annotation.h"
#include "platform/map/MapView.h"
#include "platform/qt/AutomationMap.h"
#include "platform/qt/PeerWidget.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "toolkit/bricks/FragmentStackView.h"
#include "views/map/MapDelegate.h"

using namespace pellora;

namespace {
using namespace pellora::testing;
using Names = std::vector<std::string>;

constexpr int copies = 40;
constexpr int items = 0, horizontal = 3;  // segments
constexpr platform::LocationCoordinate2D rio{-22.9519, -43.2105};  // photo.jpg alone is there

class OneSelectionScreenTest : public LaunchedWindowTest {
 protected:
  // Enough files that the tables scroll: copies of a photo without a place.
  void addFiles() override {
    for (int i = 0; i < copies; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "zz_%02d.jpg", i);
      fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "padded_make.jpg", folder / name);
    }
  }

  void SetUp() override {
    LaunchedWindowTest::SetUp();
    model->stepperMode->setValue(StepperMode::inactive);
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    // Every file read and listed, and the engine done: no later hand-off of the list re-highlights.
    OutputEngine& engine = *delegate->outputEngine;
    ASSERT_TRUE(eventually([&] {
      return itemTable().numberOfRows() == static_cast<int>(std::size(fixtures)) + copies &&
             narrowTable().numberOfRows() == itemTable().numberOfRows() &&
             content->mapDelegate->markers().size() == 3 &&
             engine.currentOutputString().has_value() && engine.isIdle() &&
             DataCoordinator::shared().queue().operationCount() == 0;
    })) << itemTable().numberOfRows();
    layout();
  }

  platform::TableView& itemTable() { return *content->previewTableView(); }
  platform::TableView& narrowTable() { return *content->minimalPreviewTableView(); }
  platform::ScrollView& scrollViewOf(platform::TableView& table) {
    return &table == &itemTable() ? *content->previewTableScrollView : *content->minimalPreviewTableScrollView;
  }

  const std::vector<std::shared_ptr<Node>>& listed() {
    return content->previewTableViewController->previewTableViewDataSource->nodes();
  }
  int rowOf(const std::string& name) {
    const auto& nodes = listed();
    for (int row = 0; row < static_cast<int>(nodes.size()); ++row) {
      if (nodes[static_cast<std::size_t>(row)]->name == name) return row;
    }
    ADD_FAILURE() << name << " is not listed";
    return 0;
  }
  Names highlighted(platform::TableView& table) {
    Names names;
    for (const int row : table.selectedRowIndexes()) names.push_back(listed().at(static_cast<std::size_t>(row))->name);
    return names;
  }
  Names selected() {
    Names names;
    for (const auto& node : model->selectedNodes->value()) names.push_back(node->name);
    std::sort(names.begin(), names.end(), [&](const auto& a, const auto& b) { return rowOf(a) < rowOf(b); });
    return names;
  }
  Names all() {
    Names names;
    for (const auto& node : listed()) names.push_back(node->name);
    return names;
  }
  // The model holds these files, and both tables highlight them and no other.
  void expectShown(const Names& names, const std::string& route) {
    layout();
    EXPECT_EQ(selected(), names) << route;
    EXPECT_EQ(highlighted(itemTable()), names) << route << ": the item table";
    EXPECT_EQ(highlighted(narrowTable()), names) << route << ": the narrow table";
  }

  // The segment chosen as a click on it would, and its tab shown once the window has settled.
  void showSegment(std::int64_t segment) {
    model->previewMode->setValue(segment);
    platform::TableView& table = segment == horizontal ? narrowTable() : itemTable();
    ASSERT_TRUE(eventually([&] {
      layout();
      return !table.isHiddenOrHasHiddenAncestor() && content->previousTabIndex == makePreviewTab(segment + 1);
    }));
    layout();
  }
  // Whether the row lies within the part of the table its scroll view shows.
  bool inSight(platform::TableView& table, int row) {
    const platform::View& clip = *scrollViewOf(table).contentView();
    return !table.convertRectFromView(clip.bounds(), &clip).intersection(table.rectOfRow(row)).isEmpty();
  }
  // A click on the row's name, as the user makes it once the row is in sight.
  void clickRow(platform::TableView& table, int row) {
    table.scrollRowToVisible(row);
    layout();
    platform::PeerWidget* peer = platform::PeerWidget::of(table);
    ASSERT_NE(peer, nullptr);
    const platform::Rect rect = table.rectOfRow(row);
    const QPoint name = peer->widgetPoint({rect.minX() + 12, rect.midY()}).toPoint();
    QTest::mouseClick(peer, Qt::LeftButton, Qt::NoModifier, name);
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* keyboard = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : host;
    QTest::keyClick(keyboard, key, modifiers);
  }
  void chooseFromMenu(const QString& top, const QString& title) {
    for (QAction* heading : host->menuBar()->actions()) {
      if (heading->menu() == nullptr || heading->text().remove('&') != top) continue;
      emit heading->menu()->aboutToShow();
      for (QAction* action : heading->menu()->actions()) {
        if (action->text().remove('&') == title) return action->trigger();
      }
    }
    ADD_FAILURE() << "no menu item " << title.toStdString();
  }
  platform::Button& stepButton(const char* identifier) {
    platform::View& navigation = *content->parameterStackView->arrangedSubviews().at(0);
    auto* button = dynamic_cast<platform::Button*>(findIdentified(navigation, identifier));
    if (button == nullptr) throw std::runtime_error(identifier);
    return *button;
  }
};

TEST_F(OneSelectionScreenTest, BothTablesHighlightTheOneSelectionWhateverMadeIt) {
  // In each table: a click, the Down key, Select All.
  for (const std::int64_t segment : {items, horizontal}) {
    showSegment(segment);
    platform::TableView& table = segment == items ? itemTable() : narrowTable();
    const std::string tab = segment == items ? "Items: " : "Horizontal: ";
    const int row = segment == items ? 1 : 2;
    clickRow(table, row);
    expectShown({listed()[row]->name}, tab + "a click");
    press(Qt::Key_Down);
    expectShown({listed()[row + 1]->name}, tab + "the Down key");
    press(Qt::Key_A, Qt::ControlModifier);
    expectShown(all(), tab + "Select All");
  }

  // On the map, beside the narrow table: a click on Rio's marker selects the file taken there.
  content->mapView->setRegion({{-28, 54}, {40, 220}}, false);
  layout();
  const auto* mapPeer = platform::PeerWidget::of(*content->mapView);
  ASSERT_NE(mapPeer, nullptr);
  const auto [target, point] = platform::widgetOverCoordinate(*mapPeer, *content->mapView, rio);
  ASSERT_NE(target, nullptr);
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point.toPoint() - QPoint(0, 15));
  ASSERT_TRUE(eventually([&] { return selected() == Names{"photo.jpg"}; }));
  expectShown({"photo.jpg"}, "the map");

  // The stepper buttons and the Go menu step from it (round the list's ends).
  const int photo = rowOf("photo.jpg"), count = static_cast<int>(listed().size());
  stepButton("button2").performClick();
  expectShown({listed()[(photo + 1) % count]->name}, "the next-item button");
  stepButton("button1").performClick();
  expectShown({"photo.jpg"}, "the previous-item button");
  chooseFromMenu("Go", "Previous Item or Group");
  expectShown({listed()[(photo + count - 1) % count]->name}, "Go > Previous Item or Group");
  showSegment(items);
  chooseFromMenu("Go", "Next Item or Group");
  expectShown({"photo.jpg"}, "Go > Next Item or Group");
}

TEST_F(OneSelectionScreenTest, TheTableATabSwitchShowsIsScrolledToTheFirstSelectedFile) {
  const int far = itemTable().numberOfRows() - 2, near = 1;
  showSegment(items);
  clickRow(itemTable(), far);
  expectShown({listed()[far]->name}, "a click far down in Items");
  ASSERT_FALSE(inSight(narrowTable(), far));
  showSegment(horizontal);
  EXPECT_TRUE(eventually([&] { return inSight(narrowTable(), far); })) << "the narrow table is not scrolled to it";

  // A file near the top chosen there: back in Items, the item table scrolled far down comes back up.
  clickRow(narrowTable(), near);
  expectShown({listed()[near]->name}, "a click near the top in Horizontal");
  ASSERT_FALSE(inSight(itemTable(), near));
  showSegment(items);
  EXPECT_TRUE(eventually([&] { return inSight(itemTable(), near); })) << "the item table is not scrolled to it";
}

}  // namespace
