// The table: views for the visible rows only, placed by their rows; selection notices; columns
// moved by the header; row moves and drops handed to the data source.
#include <gtest/gtest.h>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TableHeaderView.h"
#include "platform/ui/TableView.h"

using namespace pellora::platform;

namespace {
// Tables scroll in a flipped clip view, so that row 0 shows first.
class FlippedClip : public ClipView {
 public:
  bool isFlipped() const override { return true; }
};

class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  int count = 1000;
  int made = 0;
  int selectionNotices = 0;
  std::vector<std::string> dragged;
  double cellHeight = 0;  // with automatic heights: the cells' own height
  std::optional<DraggingInfo> dropped;

  int numberOfRows(TableView&) override { return count; }
  std::shared_ptr<View> viewFor(TableView&, const TableColumn& column, int row) override {
    ++made;
    auto cell = std::make_shared<TableCellView>();
    cell->setIdentifier(column.identifier() + std::to_string(row));
    if (cellHeight > 0) {
      cell->setTranslatesAutoresizingMaskIntoConstraints(false);
      cell->addConstraint(cell->heightAnchor().constraintEqualToConstant(cellHeight));
    }
    return cell;
  }
  void selectionDidChange(TableView&) override { ++selectionNotices; }
  void didDragTableColumn(TableView&, const TableColumn& column) override { dragged.push_back(column.identifier()); }
  DragOperation validateDrop(TableView&, const DraggingInfo& info, int, DropOperation) override {
    return info.fromThisApplication ? DragOperation::none : DragOperation::copy;
  }
  bool acceptDrop(TableView&, const DraggingInfo& info, int, DropOperation) override {
    dropped = info;
    return true;
  }
};

struct Fixture {
  Rows rows;
  std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect(0, 0, 300, 240));
  std::shared_ptr<TableView> table = std::make_shared<TableView>();

  explicit Fixture(int count = 1000, double cellHeight = 0) {
    rows.count = count;
    rows.cellHeight = cellHeight;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    for (const char* id : {"name", "city"}) {
      auto column = std::make_shared<TableColumn>(id);
      column->setWidth(120);
      table->addTableColumn(column);
    }
    scroll->setContentView(std::make_shared<FlippedClip>());
    scroll->setDocumentView(table);
    scroll->layoutSubtreeIfNeeded();
    table->tile();
  }
};
}  // namespace

TEST(TableView, OnlyVisibleRowsHaveViewsPlacedByTheirRow) {
  Fixture f;
  EXPECT_EQ(f.table->frame().height(), 24000);
  EXPECT_EQ(f.table->subviews().size(), 10u);  // 240 points of 24-point rows
  ASSERT_NE(f.table->viewAtColumn(1, 9), nullptr);
  EXPECT_EQ(f.table->viewAtColumn(1, 9)->identifier(), "city9");
  EXPECT_EQ(f.table->viewAtColumn(1, 9)->frame(), Rect(120, 0, 120, 24));
  EXPECT_EQ(f.table->rowView(9)->frame().minY(), 216);
  EXPECT_EQ(f.table->viewAtColumn(0, 10), nullptr);

  f.table->scrollRowToVisible(500);
  EXPECT_NE(f.table->rowView(500), nullptr);
  EXPECT_EQ(f.table->rowView(0), nullptr);
  EXPECT_LE(f.table->subviews().size(), 11u);
}

TEST(TableView, AutomaticRowHeightsComeFromTheCells) {
  Fixture f(20, 44);
  f.table->setUsesAutomaticRowHeights(true);
  EXPECT_EQ(f.table->rowView(0)->frame(), Rect(0, 0, 300, 44));
  EXPECT_EQ(f.table->rowView(1)->frame().minY(), 44);
  EXPECT_EQ(f.table->rowAtPoint({5, 50}), 1);
}

TEST(TableView, SelectionNoticesFollowRealChangesByUserAndCode) {
  Fixture f;
  f.table->setAllowsMultipleSelection(true);
  f.table->selectRowIndexes({5, 2, 9}, false);
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{2, 5, 9}));
  EXPECT_EQ(f.rows.selectionNotices, 1);
  f.table->selectRowIndexes({2, 5, 9}, false);
  EXPECT_EQ(f.rows.selectionNotices, 1);  // nothing changed
  Event click;
  click.type = EventType::leftMouseDown;
  click.locationInWindow = f.table->convertPointToView({10, 30}, nullptr);
  f.table->mouseDown(click);
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{1}));
  EXPECT_EQ(f.rows.selectionNotices, 2);
  // A reload keeps the selected rows still in range.
  f.table->selectRowIndexes({1, 990}, false);
  f.rows.count = 100;
  f.table->reloadData();
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{1}));
  EXPECT_EQ(f.rows.selectionNotices, 4);
  f.table->setAllowsMultipleSelection(false);
  f.table->selectRowIndexes({3, 4}, false);
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{4}));
}

TEST(TableView, RowMovesCarryTheirViewsAndSelection) {
  Fixture f;
  View* first = f.table->viewAtColumn(0, 0);
  f.table->selectRowIndexes({0}, false);
  f.table->moveRow(0, 3);
  EXPECT_EQ(f.table->viewAtColumn(0, 3), first);
  EXPECT_EQ(f.table->rowView(3)->frame().minY(), 72);
  EXPECT_EQ(f.table->viewAtColumn(0, 0)->identifier(), "name1");
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{3}));
}

TEST(TableView, HeaderDragMovesAColumnAndTellsTheDelegate) {
  Fixture f;
  TableHeaderView header(*f.table);
  header.setFrame(Rect(0, 0, 240, 24));
  Event down;
  down.locationInWindow = {10, 10};
  header.mouseDown(down);
  Event up;
  up.locationInWindow = {200, 10};
  header.mouseUp(up);
  EXPECT_EQ(f.table->tableColumns()[0]->identifier(), "city");
  EXPECT_EQ(f.rows.dragged, std::vector<std::string>{"name"});
  EXPECT_EQ(f.table->viewAtColumn(0, 2)->identifier(), "city2");
  EXPECT_EQ(f.table->viewAtColumn(1, 2)->frame().minX(), 120);
}

TEST(TableView, DropsGoThroughTheDataSource) {
  Fixture f;
  EXPECT_FALSE(f.table->performDrop(DraggingInfo{true, {"file:///tmp/a"}}, 0, DropOperation::above));
  EXPECT_FALSE(f.rows.dropped);
  EXPECT_TRUE(f.table->performDrop(DraggingInfo{false, {"file:///tmp/a"}}, 0, DropOperation::above));
  ASSERT_TRUE(f.rows.dropped);
  EXPECT_EQ(f.rows.dropped->fileURLs, std::vector<std::string>{"file:///tmp/a"});
}

TEST(TableColumn, WidthStaysWithinItsLimits) {
  TableColumn column("gps");
  column.setMinWidth(40);
  column.setMaxWidth(40);
  column.setWidth(200);
  EXPECT_EQ(column.width(), 40);
}
