// The table: views for the visible rows only, placed by their rows; selection notices; columns
// moved by the header; row moves and drops handed to the data source.
#include <gtest/gtest.h>

#include "platform/ui/DraggingSession.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableHeaderView.h"
#include "platform/ui/TableView.h"

using namespace pellora::platform;

namespace {
// Tables scroll in a flipped clip view, so that row 0 shows first.
class FlippedClip : public ClipView {
 public:
  // Returning true puts y 0 at the top of the clip view, so the table's row 0, at y 0, is the
  // first row shown.
  bool isFlipped() const override { return true; }
};

// One object serves as both data source and delegate, so each test reads what the table asked and
// told it from these counters and fields.
class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  int count = 1000;
  // Incremented on each viewFor call, so a test can tell how many cells the table built, for
  // example two for two inserted rows.
  int made = 0;
  int selectionNotices = 0;
  // Identifiers of the columns reported by didDragTableColumn, in order; a header drag should add
  // one entry, and only when it ends.
  std::vector<std::string> dragged;
  double cellHeight = 0;  // with automatic heights: the cells' own height
  std::optional<DraggingInfo> dropped;

  int numberOfRows(TableView&) override { return count; }
  // Each cell is named by its column's identifier followed by its row, so row 9 of the city column
  // is "city9"; the tests recognise cells by this name after moves and scrolling.
  std::shared_ptr<View> viewFor(TableView&, const TableColumn& column, int row) override {
    ++made;
    auto cell = std::make_shared<TableCellView>();
    cell->setIdentifier(column.identifier() + std::to_string(row));
    if (cellHeight > 0) {
      // The cell is then sized by constraints alone, so the added height constraint is what
      // automatic row heights read back: 44 points in the tests that set it.
      cell->setTranslatesAutoresizingMaskIntoConstraints(false);
      cell->addConstraint(cell->heightAnchor().constraintEqualToConstant(cellHeight));
    }
    return cell;
  }
  void selectionDidChange(TableView&) override { ++selectionNotices; }
  void didDragTableColumn(TableView&, const TableColumn& column) override { dragged.push_back(column.identifier()); }
  // Drags from this application are refused and any other drag is offered as a copy, so a refused
  // drop never reaches acceptDrop.
  DragOperation validateDrop(TableView&, const DraggingInfo& info, int, DropOperation) override {
    return info.fromThisApplication ? DragOperation::none : DragOperation::copy;
  }
  bool acceptDrop(TableView&, const DraggingInfo& info, int, DropOperation) override {
    // The whole info is kept so that the test can read its file URLs back.
    dropped = info;
    return true;
  }
};

// Builds a table of two 120-point columns, name and city, inside a 300 by 240 scroll view; the
// columns total 240, so 60 points of each row lie right of the last column.
struct Fixture {
  Rows rows;
  std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect(0, 0, 300, 240));
  std::shared_ptr<TableView> table = std::make_shared<TableView>();

  explicit Fixture(int count = 1000, double cellHeight = 0) {
    rows.count = count;
    rows.cellHeight = cellHeight;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    // With no autoresizing the columns keep the 120 points set below; the frame expectations at x
    // 120 depend on it.
    table->setColumnAutoresizingStyle(ColumnAutoresizingStyle::none);
    for (const char* id : {"name", "city"}) {
      auto column = std::make_shared<TableColumn>(id);
      column->setWidth(120);
      table->addTableColumn(column);
    }
    // The flipped clip must be in place before setDocumentView, so that the table goes into it and
    // not into the default clip view.
    scroll->setContentView(std::make_shared<FlippedClip>());
    scroll->setDocumentView(table);
    scroll->layoutSubtreeIfNeeded();
    // Layout first gives the clip view its 300 by 240 frame; tile then sizes the table for its
    // rows and makes views for the rows that show.
    table->tile();
  }
};
}  // namespace

TEST(TableView, OnlyVisibleRowsHaveViewsPlacedByTheirRow) {
  Fixture f;
  // 1000 rows at the default 24-point height.
  EXPECT_EQ(f.table->frame().height(), 24000);
  EXPECT_EQ(f.table->subviews().size(), 10u);  // 240 points of 24-point rows
  ASSERT_NE(f.table->viewAtColumn(1, 9), nullptr);
  EXPECT_EQ(f.table->viewAtColumn(1, 9)->identifier(), "city9");
  // Cell frames are in their row view's coordinates: the city column starts after name's 120
  // points, at y 0 of row 9's own view.
  EXPECT_EQ(f.table->viewAtColumn(1, 9)->frame(), Rect(120, 0, 120, 24));
  // Row 9 starts at 9 × 24 = 216 in the table.
  EXPECT_EQ(f.table->rowView(9)->frame().minY(), 216);
  // Row 10 would start at 240, the bottom edge of what shows, so it has no view.
  EXPECT_EQ(f.table->viewAtColumn(0, 10), nullptr);

  f.table->scrollRowToVisible(500);
  EXPECT_NE(f.table->rowView(500), nullptr);
  EXPECT_EQ(f.table->rowView(0), nullptr);
  // At any scroll offset, 240 points can cut into up to eleven 24-point rows, so no more than
  // eleven row views are kept.
  EXPECT_LE(f.table->subviews().size(), 11u);
}

TEST(TableView, AutomaticRowHeightsComeFromTheCells) {
  Fixture f(20, 44);
  f.table->setUsesAutomaticRowHeights(true);
  // The row view spans the table's 300-point width, not the 240 of its columns, and takes the 44
  // points of its cell's constraint.
  EXPECT_EQ(f.table->rowView(0)->frame(), Rect(0, 0, 300, 44));
  EXPECT_EQ(f.table->rowView(1)->frame().minY(), 44);
  // Row 0 covers 0 to 44 and row 1 covers 44 to 88, so y 50 is in row 1.
  EXPECT_EQ(f.table->rowAtPoint({5, 50}), 1);
}

TEST(TableView, SelectionNoticesFollowRealChangesByUserAndCode) {
  Fixture f;
  f.table->setAllowsMultipleSelection(true);
  // The indexes arrive unsorted and are stored as a set; this first real change is notice 1.
  f.table->selectRowIndexes({5, 2, 9}, false);
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{2, 5, 9}));
  EXPECT_EQ(f.rows.selectionNotices, 1);
  // The same set again changes nothing and sends no notice.
  f.table->selectRowIndexes({2, 5, 9}, false);
  EXPECT_EQ(f.rows.selectionNotices, 1);  // nothing changed
  Event click;
  click.type = EventType::leftMouseDown;
  // The point is given in the table's flipped coordinates, y 30 in row 1 (24 to 48), and turned
  // into window coordinates as an event carries them.
  click.locationInWindow = f.table->convertPointToView({10, 30}, nullptr);
  f.table->mouseDown(click);
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{1}));
  EXPECT_EQ(f.rows.selectionNotices, 2);
  // A reload keeps the selected rows still in range.
  f.table->selectRowIndexes({1, 990}, false);
  // Selecting rows 1 and 990 was notice 3; the reload to 100 rows drops row 990, which is notice
  // 4.
  f.rows.count = 100;
  f.table->reloadData();
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{1}));
  EXPECT_EQ(f.rows.selectionNotices, 4);
  f.table->setAllowsMultipleSelection(false);
  f.table->selectRowIndexes({3, 4}, false);
  // Single selection keeps only one of the requested rows, here 4, the higher of the two.
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{4}));
}

TEST(TableView, RowMovesCarryTheirViewsAndSelection) {
  Fixture f;
  View* first = f.table->viewAtColumn(0, 0);
  f.table->selectRowIndexes({0}, false);
  // Rows 1 to 3 each move up one place to make room, so row 3 now starts at 72 and old row 1's
  // cell, name1, sits at row 0.
  f.table->moveRow(0, 3);
  EXPECT_EQ(f.table->viewAtColumn(0, 3), first);
  EXPECT_EQ(f.table->rowView(3)->frame().minY(), 72);
  EXPECT_EQ(f.table->viewAtColumn(0, 0)->identifier(), "name1");
  // The selection moves with the row from 0 to 3.
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{3}));
}

TEST(TableView, HeaderDragMovesAColumnAlongAndTellsTheDelegateOnce) {
  Fixture f;
  auto header = std::make_shared<TableHeaderView>(*f.table);
  f.table->setHeaderView(header);
  f.scroll->layoutSubtreeIfNeeded();
  // The scroll view is y up and 240 high: the header's titles lie in its top 24 points.
  auto at = [](double x) {
    Event event;
    event.locationInWindow = {x, 230};
    return event;
  };
  header->mouseDown(at(10));
  // x 10 was in name (0 to 120) and x 130 is in city (120 to 240), so the columns swap while the
  // drag goes on, but the delegate hears nothing until the mouse goes up.
  header->mouseDragged(at(130));
  EXPECT_EQ(f.table->tableColumns()[0]->identifier(), "city");
  EXPECT_TRUE(f.rows.dragged.empty());
  header->mouseDragged(at(200));
  header->mouseUp(at(200));
  // One notice for the whole drag, naming the moved column.
  EXPECT_EQ(f.rows.dragged, std::vector<std::string>{"name"});
  EXPECT_EQ(f.table->viewAtColumn(0, 2)->identifier(), "city2");
  // The cells follow their columns: city's cells now sit in column 0, and name's start at x 120.
  EXPECT_EQ(f.table->viewAtColumn(1, 2)->frame().minX(), 120);

  // Without reordering a drag moves nothing and tells nobody.
  f.table->setAllowsColumnReordering(false);
  header->mouseDown(at(10));
  header->mouseUp(at(200));
  EXPECT_EQ(f.table->tableColumns()[0]->identifier(), "city");
  EXPECT_EQ(f.rows.dragged.size(), 1u);
}

// Uniform columns fill the clip view up to a shown vertical scroller, so the last one never lies
// under it; without a scroller they take the whole width.
TEST(TableView, UniformColumnsEndWhereTheVerticalScrollerBegins) {
  // Each case gives the row count, whether a vertical scroller is wanted, its control size, and
  // where the last column should end.
  struct Case {
    int rows;
    bool scroller;
    ControlSize size;
    double expectedEnd;
  };
  // 1000 rows are 24000 points, taller than 240, so the scroller shows: a regular one leaves 290
  // points and a mini one 292. Three rows need only 72 points, so with autohiding the scroller
  // hides and the columns get all 300.
  for (const Case c : {Case{1000, true, ControlSize::regular, 290}, Case{1000, true, ControlSize::mini, 292},
                       Case{1000, false, ControlSize::regular, 300}, Case{3, true, ControlSize::regular, 300}}) {
    Fixture f(c.rows);
    f.scroll->setHasVerticalScroller(c.scroller);
    f.scroll->setAutohidesScrollers(true);
    f.scroll->setScrollerControlSize(c.size);
    f.table->setColumnAutoresizingStyle(ColumnAutoresizingStyle::uniform);
    double end = 0;
    // The last column ends at the sum of the widths, because the columns sit side by side from x
    // 0.
    for (const auto& column : f.table->tableColumns()) end += column->width();
    EXPECT_NEAR(end, c.expectedEnd, 0.5) << c.rows << " rows";
  }
}

TEST(TableView, TheScrollViewPlacesTheHeaderAboveTheClipViewAndScrollsItSideways) {
  Fixture f;
  f.table->setColumnAutoresizingStyle(ColumnAutoresizingStyle::none);
  // 400 + 120 = 520 points of columns, wider than the 300-point clip, so the clip can scroll
  // sideways.
  f.table->tableColumns()[1]->setWidth(400);
  auto header = std::make_shared<TableHeaderView>(*f.table);
  f.table->setHeaderView(header);
  f.scroll->layoutSubtreeIfNeeded();
  EXPECT_EQ(f.scroll->headerView(), header.get());
  EXPECT_EQ(header->superview(), f.scroll.get());
  // In the y-up scroll view the 24-point header takes the top, from 216 to 240, and the clip view
  // keeps 0 to 216.
  EXPECT_EQ(header->frame(), Rect(0, 216, 300, 24));
  EXPECT_EQ(f.scroll->contentView()->frame(), Rect(0, 0, 300, 216));

  f.scroll->contentView()->scrollToPoint(Point{50, 0});
  // Scrolling the clip 50 points right shifts the header's bounds by the same 50, keeping each
  // title over its column.
  EXPECT_EQ(header->bounds().origin.x, 50);

  // A header of another table is refused; taking the header away gives the clip view the height.
  TableView other;
  f.table->setHeaderView(std::make_shared<TableHeaderView>(other));
  EXPECT_EQ(f.table->headerView(), header.get());
  f.table->setHeaderView(nullptr);
  f.scroll->layoutSubtreeIfNeeded();
  EXPECT_EQ(header->superview(), nullptr);
  EXPECT_EQ(f.scroll->contentView()->frame(), Rect(0, 0, 300, 240));
}

TEST(TableView, IntercellSpacingInsetsTheCellsInTheirSlices) {
  Fixture f;
  f.table->setIntercellSpacing(Size{4, 2});
  // A spacing of 4 by 2 takes half from each side of a cell's slice. Column 1 starts at 120 + 2 =
  // 122 and is 120 − 4 = 116 wide, and in the 24-point row the cell spans 1 to 23.
  EXPECT_EQ(f.table->viewAtColumn(1, 1)->frame(), Rect(122, 1, 116, 22));
  // The row rect itself is not inset: row 1 still starts at 24 and spans the table's 300 points.
  EXPECT_EQ(f.table->rectOfRow(1), Rect(0, 24, 300, 24));
  f.table->setGridColor(Color::clear());
  EXPECT_EQ(f.table->gridColor(), Color::clear());
}

TEST(TableView, DropsGoThroughTheDataSource) {
  Fixture f;
  // Of the two drags, only the one built with the extra true is refused, and a refused drop never
  // reaches acceptDrop, so nothing is recorded.
  EXPECT_FALSE(f.table->performDrop(DraggingInfo::withFileURLs({"file:///tmp/a"}, true), 0, DropOperation::above));
  EXPECT_FALSE(f.rows.dropped);
  EXPECT_TRUE(f.table->performDrop(DraggingInfo::withFileURLs({"file:///tmp/a"}), 0, DropOperation::above));
  ASSERT_TRUE(f.rows.dropped);
  EXPECT_EQ(f.rows.dropped->fileURLs(), std::vector<std::string>{"file:///tmp/a"});
}

namespace {
// Takes drops between rows only, and drags of any rows; remembers what it was told.
class ListRows : public Rows {
 public:
  // Each (row, operation) pair the table proposed to validateDrop, in order.
  std::vector<std::pair<int, DropOperation>> proposals;
  // The rows last handed to writeRows for a drag.
  std::set<int> written;
  // The operation the drag ended with; empty until draggingSessionEnded is called.
  std::optional<DragOperation> ended;
  bool writeRows(TableView&, const std::set<int>& rows, DraggingPasteboard& pasteboard) override {
    written = rows;
    // A string under a custom type, so that the test can find it on the pasteboard the session was
    // given.
    pasteboard.setString("rows", "test.rows");
    return true;
  }
  void draggingSessionEnded(TableView&, DragOperation operation) override { ended = operation; }
  DragOperation validateDrop(TableView&, const DraggingInfo&, int row, DropOperation operation) override {
    proposals.emplace_back(row, operation);
    // Only drops between rows are taken, as moves; a drop onto a row is refused, which makes the
    // table look for a gap instead.
    return operation == DropOperation::above ? DragOperation::move : DragOperation::none;
  }
};

// One column, "one", and 20 rows; the default column autoresizing lets the single column fill the
// 300-point width.
struct ListFixture {
  ListRows rows;
  std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect(0, 0, 300, 240));
  std::shared_ptr<TableView> table = std::make_shared<TableView>();
  ListFixture() {
    rows.count = 20;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->addTableColumn(std::make_shared<TableColumn>("one"));
    scroll->setContentView(std::make_shared<FlippedClip>());
    scroll->setDocumentView(table);
    scroll->layoutSubtreeIfNeeded();
    table->tile();
  }
  // An event at a point of the table.
  Event at(double x, double y, EventType type = EventType::leftMouseDown) const {
    Event event;
    event.type = type;
    // A null view means window coordinates, which is what events carry.
    event.locationInWindow = table->convertPointToView({x, y}, nullptr);
    return event;
  }
  DraggingInfo dragAt(double y) const {
    DraggingInfo info = DraggingInfo::withFileURLs({"file:///tmp/a.jpg"});
    // As with at, the y is given in the table's flipped coordinates and stored in window
    // coordinates.
    info.location = table->convertPointToView({10, y}, nullptr);
    return info;
  }
};

// Keeps what each drag began with: the pasteboard, the image rect and the end callback, which the
// test calls itself to finish the drag.
class RecordingSession : public DraggingSession::Backend {
 public:
  std::vector<DraggingPasteboard> begun;
  Rect image;
  DraggingSession::Ended ended;
  void begin(View&, const DraggingPasteboard& pasteboard, const Rect& imageRect, DraggingSession::Ended end) override {
    begun.push_back(pasteboard);
    image = imageRect;
    // Stored rather than called, so the drag stays open until the test ends it.
    ended = std::move(end);
  }
};
}  // namespace

TEST(TableView, PointerDropsLandBetweenRowsWhenTheDataSourceRefusesOntoARow) {
  ListFixture f;
  struct Case {
    double y;
    TableDropTarget target;
  };
  // Rows are 24 points: the middle half of a row proposes onto it, refused here, so the nearer gap
  // takes it; below the last row is after it.
  for (const Case& c : {Case{2, {0, DropOperation::above}}, Case{22, {1, DropOperation::above}},
                        Case{44, {2, DropOperation::above}}, Case{30, {1, DropOperation::above}}}) {
    // Cleared for each case, so after the loop the list holds only the proposals for y 30, the
    // last case.
    f.rows.proposals.clear();
    // A quarter at a row's edge proposes the gap there: y 2 is in row 0's top quarter (0 to 6), y
    // 22 in its bottom quarter (18 to 24), and y 44 in row 1's bottom quarter (42 to 48). y 30 is
    // 6 points from the gap above row 1 and 18 from the one below, so the gap above wins.
    EXPECT_EQ(f.table->draggingUpdated(f.dragAt(c.y)), DragOperation::move) << c.y;
    EXPECT_EQ(f.table->dropTarget(), c.target) << c.y;
  }
  EXPECT_EQ(f.rows.proposals.front(), std::make_pair(1, DropOperation::on));  // y 30 is in row 1's middle
  f.rows.count = 3;
  f.table->reloadData();
  f.table->draggingUpdated(f.dragAt(200));
  // Three rows end at 72, so y 200 lies below the last one and targets the gap after it, row 3.
  EXPECT_EQ(f.table->dropTarget(), (TableDropTarget{3, DropOperation::above}));

  // The indicator shows above the rows while the drag is over the table, and goes when it leaves.
  ASSERT_FALSE(f.table->subviews().empty());
  // The indicator is the last subview, so it is drawn over the row views.
  View* indicator = f.table->subviews().back().get();
  // The target gap sits at 3 × 24 = 72, and the indicator's frame starts 3 points above it.
  EXPECT_EQ(indicator->frame().minY(), 72 - 3);
  // y 70 is inside the indicator's frame, yet the hit goes to row 2's cell (48 to 72), so the
  // indicator does not take clicks.
  EXPECT_EQ(f.table->hitTest(f.table->convertPointToView({10, 70}, f.table->superview())), f.table->viewAtColumn(0, 2));
  f.table->draggingExited();
  EXPECT_FALSE(f.table->dropTarget());
  // Only the three row views remain.
  EXPECT_EQ(f.table->subviews().size(), 3u);

  // The drop goes to the data source at the place shown.
  EXPECT_TRUE(f.table->performDragOperation(f.dragAt(2)));
  ASSERT_TRUE(f.rows.dropped);
  // After the drop the indicator is gone as well.
  EXPECT_EQ(f.table->subviews().size(), 3u);
}

TEST(TableView, ADragNearTheEdgeOfWhatShowsScrollsTheTable) {
  ListFixture f;  // 20 rows of 24 in 240 points: rows 0 to 9 show
  // y 235 is 5 points from the bottom of 0 to 240, so the clip scrolls down one 24-point row. The
  // same window point is then at table y 259, in the bottom quarter of row 10 (240 to 264).
  f.table->draggingUpdated(f.dragAt(235));
  EXPECT_EQ(f.scroll->contentView()->bounds().minY(), 24);
  EXPECT_EQ(f.table->dropTarget(), (TableDropTarget{11, DropOperation::above}));  // under the pointer now
  // y 144 is well inside what now shows, 24 to 264, so nothing scrolls.
  f.table->draggingUpdated(f.dragAt(24 + 120));
  EXPECT_EQ(f.scroll->contentView()->bounds().minY(), 24);
  // y 26 is 2 points below the top edge at 24, so the clip scrolls back up to 0.
  f.table->draggingUpdated(f.dragAt(24 + 2));
  EXPECT_EQ(f.scroll->contentView()->bounds().minY(), 0);
}

TEST(TableView, AMouseDragFromARowDragsTheSelectedRowsThroughTheSession) {
  ListFixture f;
  EXPECT_EQ(f.table->tableColumns()[0]->width(), 300);  // one column fills the width
  auto session = std::make_shared<RecordingSession>();
  // The recorder is installed through the static installBackend and removed again at the end of
  // the test, so that it does not stay installed.
  DraggingSession::installBackend(session);
  f.table->setAllowsMultipleSelection(true);
  f.table->selectRowIndexes({1, 3}, false);
  // A press inside the selection keeps it, so that a drag takes all of it.
  f.table->mouseDown(f.at(10, 30));
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{1, 3}));
  // One point each way is under the drag threshold.
  f.table->mouseDragged(f.at(11, 31, EventType::leftMouseDragged));
  EXPECT_TRUE(session->begun.empty());  // not yet past the threshold
  // Moving 30 points from the press passes the threshold, so the session begins once, with the
  // selection written by writeRows.
  f.table->mouseDragged(f.at(10, 60, EventType::leftMouseDragged));
  ASSERT_EQ(session->begun.size(), 1u);
  EXPECT_EQ(f.rows.written, (std::set<int>{1, 3}));
  EXPECT_EQ(session->begun[0].string("test.rows"), "rows");
  EXPECT_EQ(session->image, Rect(0, 24, 300, 72));  // rows 1 to 3: the dragged ones and the one between
  // Further movement during the open session starts no second one.
  f.table->mouseDragged(f.at(10, 90, EventType::leftMouseDragged));
  EXPECT_EQ(session->begun.size(), 1u);
  // Running the stored end callback is what reports the operation to the data source.
  session->ended(DragOperation::move);
  EXPECT_EQ(f.rows.ended, DragOperation::move);

  // A press on an unselected row drags that row; a plain click inside the selection narrows it.
  f.table->mouseDown(f.at(10, 100));
  // The press at y 100 selected row 4 (96 to 120), so the drag writes that row alone.
  f.table->mouseDragged(f.at(10, 140, EventType::leftMouseDragged));
  EXPECT_EQ(f.rows.written, (std::set<int>{4}));
  session->ended(DragOperation::none);
  f.table->selectRowIndexes({1, 3}, false);
  f.table->mouseDown(f.at(10, 30));
  // Only a release without a drag narrows the selection to the row pressed.
  f.table->mouseUp(f.at(10, 30, EventType::leftMouseUp));
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{1}));
  DraggingSession::installBackend(nullptr);
}

TEST(TableView, InsertedRowsGetTheirViewsWhenTheUpdatesEnd) {
  ListFixture f;
  f.rows.count = 3;
  f.table->reloadData();
  f.table->selectRowIndexes({1}, false);
  View* second = f.table->viewAtColumn(0, 1);
  f.table->beginUpdates();
  // Two inserts at index 0 inside one update: the row count changes at once, but no views are made
  // until endUpdates.
  f.table->insertRows({0});
  f.table->insertRows({0});
  EXPECT_EQ(f.table->numberOfRows(), 5);
  const int madeBefore = f.rows.made;
  // The data source is brought to 5 rows before endUpdates asks it for the new rows.
  f.rows.count = 5;
  f.table->endUpdates();
  EXPECT_EQ(f.rows.made, madeBefore + 2);
  // Old row 1 is pushed down by both inserts to row 3, keeping its view and its selection; row 4
  // starts at 4 × 24 = 96.
  EXPECT_EQ(f.table->viewAtColumn(0, 3), second);
  EXPECT_EQ(f.table->selectedRowIndexes(), (std::set<int>{3}));
  EXPECT_EQ(f.table->rowView(4)->frame().minY(), 96);
}

TEST(TableView, AutomaticHeightsOfManyRowsStayConsistentAsRowsAreMeasured) {
  Fixture f(100000, 44);
  f.table->setUsesAutomaticRowHeights(true);
  // Scrolling far down measures the rows around 50000 with their 44-point cells. The checks below
  // show that row positions, row lookup and the table's height still agree after measuring.
  f.table->scrollRowToVisible(50000);
  const Rect rect = f.table->rectOfRow(50000);
  EXPECT_EQ(f.table->rowAtPoint({5, rect.minY() + 1}), 50000);
  EXPECT_EQ(f.table->rowAtPoint({5, rect.minY() - 1}), 49999);
  EXPECT_EQ(rect.height(), 44);
  EXPECT_EQ(f.table->frame().height(), f.table->rectOfRow(99999).maxY());
  // A point past the last row finds no row, so the result is -1.
  EXPECT_EQ(f.table->rowAtPoint({5, f.table->frame().height() + 1}), -1);
}

TEST(TableColumn, WidthStaysWithinItsLimits) {
  TableColumn column("gps");
  column.setMinWidth(40);
  column.setMaxWidth(40);
  // Min and max are both 40, so the requested 200 is clamped to 40.
  column.setWidth(200);
  EXPECT_EQ(column.width(), 40);
}
