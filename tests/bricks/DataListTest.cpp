// The data list: rows moved within the list, items dropped from elsewhere inserted through the drop
// plug-ins, the dragged rows forgotten once a drag is over, and the table's selection settings.
#include <gtest/gtest.h>

#include "toolkit/bricks/GenericDataListTableViewController.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
using Strings = std::vector<std::string>;
using Controller = GenericDataListTableViewController<std::string>;
using Adapter = GenericListDataAdapter<std::string>;

// The row type is only a marker: an internal drag carries the placeholder "dummy" under it, and
// the moved rows are taken from the indices the list remembers.
const std::string rowType = "net.pellora.test.row";

// Takes dropped file URLs, as their last path component.
class FileNamePlugin : public BaseDataListExternalDragFlavorPlugin<std::string> {
 public:
  std::optional<std::string> transform(const PasteboardItem& item, int) override {
    const auto url = item.string(pasteboardType::fileURL);
    if (!url) return std::nullopt;
    return url->substr(url->rfind('/') + 1);
  }
};

// Wires a string-vector variable to a data-list controller through an adapter, counts the
// variable's assignments and lays the view out so rows and cells exist before a test queries them.
struct List {
  std::shared_ptr<StraightReadWriteVariable<Strings>> variable;
  std::shared_ptr<Controller> controller;
  int assignments = 0;

  // By default, rows drag internally under rowType, file URLs are accepted from outside, and the
  // plug-ins are tried in order: the base plug-in first, then FileNamePlugin.
  explicit List(Strings elements, DataListTableControllerConfiguration config = {},
                std::optional<DataListDragAndDropConfig> dragAndDrop = DataListDragAndDropConfig{rowType, Strings{pasteboardType::fileURL}},
                std::optional<Adapter::Plugins> plugins = Adapter::Plugins{std::make_shared<BaseDataListExternalDragFlavorPlugin<std::string>>(),
                                                                           std::make_shared<FileNamePlugin>()})
      : variable(std::make_shared<StraightReadWriteVariable<Strings>>(std::move(elements))) {
    // Each cold notification is one assignment, which lets a test tell a single whole-list move
    // from several separate edits.
    variable->addColdListener([this](const Strings&) { ++assignments; });
    auto adapter = std::make_shared<Adapter>(variable, std::move(dragAndDrop), std::move(plugins));
    // The cell closure holds its own pointer to the variable, so it keeps the variable alive
    // without pointing at this List object.
    auto rows = variable;
    controller = NiblessViewController::make<Controller>(
        adapter,
        [rows](TableView&, const TableColumn*, int row) -> std::shared_ptr<View> {
          auto cell = std::make_shared<TableCellView>();
          // A cell's identifier is its row's string, which shown() reads back; at() throws if the
          // table asks for a row past the end of the list.
          cell->setIdentifier(rows->value().at(static_cast<std::size_t>(row)));
          cell->setTranslatesAutoresizingMaskIntoConstraints(false);
          // Fixed 20-point rows, which the click positions and row frames in later tests depend
          // on.
          cell->addConstraint(cell->heightAnchor().constraintEqualToConstant(20));
          return cell;
        },
        config);
    // Placed by its frame, as a window's content view is.
    controller->view()->setTranslatesAutoresizingMaskIntoConstraints(true);
    controller->view()->setFrame(Rect(0, 0, 200, 120));
    // Laying out now sizes the table, so viewAtColumn can find cells without a window.
    controller->view()->layoutSubtreeIfNeeded();
  }
  TableView& table() const { return *controller->tableView; }
  // What the rows show, top to bottom.
  Strings shown() const {
    Strings texts;
    for (int row = 0; row < table().numberOfRows(); ++row)
      if (View* cell = table().viewAtColumn(0, row)) texts.push_back(cell->identifier());
    return texts;
  }
  DraggingInfo ownDrag() const {
    DraggingInfo info;
    info.fromThisApplication = true;
    info.pasteboard.setString("dummy", rowType);
    return info;
  }
};
}  // namespace

TEST(DataList, RowsDroppedWithinTheListMoveInOneAssignment) {
  struct Case {
    Strings before;
    std::set<int> dragged;
    int row;
    Strings after;
  };
  // The dragged rows come out, the drop row is lowered by the number of them that lay above it,
  // and they go back there in their old order. For {1, 4} at 3 in A B C D E, one dragged row lies
  // above 3, so B and E go in at 2 of A C D, giving A C B E D.
  for (const Case& c : {Case{{"A", "B", "C", "D"}, {0}, 3, {"B", "C", "A", "D"}},
                        Case{{"A", "B", "C", "D", "E"}, {1, 3}, 0, {"B", "D", "A", "C", "E"}},
                        Case{{"A", "B", "C", "D", "E"}, {0, 1}, 5, {"C", "D", "E", "A", "B"}},
                        Case{{"A", "B", "C", "D", "E"}, {1, 4}, 3, {"A", "C", "B", "E", "D"}}}) {
    List list(c.before);
    std::optional<DraggingPasteboard> pasteboard = list.table().beginDraggingRows(c.dragged);
    ASSERT_TRUE(pasteboard);
    EXPECT_EQ(pasteboard->string(rowType), "dummy");  // the rows themselves never travel
    EXPECT_TRUE(list.table().performDrop(list.ownDrag(), c.row, DropOperation::above));
    EXPECT_EQ(list.variable->value(), c.after);
    // The move is written to the variable as one assignment, not one per dragged row.
    EXPECT_EQ(list.assignments, 1);
    EXPECT_EQ(list.shown(), c.after);
    // The remembered indices are cleared after a move, so a later drop isn't mistaken for this
    // drag.
    EXPECT_FALSE(list.controller->listData->draggedIndices);
  }
}

TEST(DataList, TheTableMovesItsRowsAsTheDropSays) {
  // Rows 0 and 1 dropped after the last row: the table moves row 0 to 4, twice; the selection goes along.
  List list({"A", "B", "C", "D", "E"}, {.supportsMultipleSelection = true});
  list.table().selectRowIndexes({0, 1}, false);
  list.table().beginDraggingRows({0, 1});
  list.table().performDrop(list.ownDrag(), 5, DropOperation::above);
  // A and B selected; moving row 0 to 4 gives B C D E A, then again C D E A B, so the selection
  // follows them to {3, 4}.
  EXPECT_EQ(list.table().selectedRowIndexes(), (std::set<int>{3, 4}));
}

TEST(DataList, DropsOntoARowAreRefused) {
  List list({"A", "B", "C"});
  list.table().beginDraggingRows({0});
  // A drop onto a row is refused both when validated and when performed, and the list is left
  // unchanged.
  EXPECT_EQ(list.table().validateDrop(list.ownDrag(), 1, DropOperation::on), DragOperation::none);
  EXPECT_FALSE(list.table().performDrop(list.ownDrag(), 1, DropOperation::on));
  EXPECT_EQ(list.variable->value(), (Strings{"A", "B", "C"}));
  // The same row accepts an external file drop above it, offered as a move.
  EXPECT_EQ(list.table().validateDrop(DraggingInfo::withFileURLs({"file:///a"}), 1, DropOperation::above),
            DragOperation::move);
}

TEST(DataList, ItemsFromElsewhereAreInsertedAtTheDropRowThroughTheFirstPluginThatTakesThem) {
  List list({"A", "B", "C"});
  DraggingInfo info = DraggingInfo::withFileURLs({"file:///photos/one.jpg", "file:///photos/two.jpg"});
  PasteboardItem text;
  text.setString("not a file", pasteboardType::string);
  info.pasteboard.writeItem(text);  // no plug-in takes it
  // Taken or not, the drop answers false.
  EXPECT_FALSE(list.table().performDrop(info, 1, DropOperation::above));
  // Each item is inserted at the drop row, so the second item lands above the first: two.jpg sits
  // before one.jpg.
  EXPECT_EQ(list.variable->value(), (Strings{"A", "two.jpg", "one.jpg", "B", "C"}));
  EXPECT_EQ(list.assignments, 2);  // one per element
  EXPECT_EQ(list.shown(), list.variable->value());

  // Without plug-ins, or without items, nothing changes.
  List bare({"A"}, {}, DataListDragAndDropConfig{rowType, std::nullopt}, std::nullopt);
  EXPECT_FALSE(bare.table().performDrop(info, 0, DropOperation::above));
  // An empty drag leaves the five-element list as it was.
  EXPECT_FALSE(list.table().performDrop(DraggingInfo{}, 0, DropOperation::above));
  EXPECT_EQ(bare.variable->value(), Strings{"A"});
  EXPECT_EQ(list.variable->value().size(), 5u);
}

// Once a drag of rows is over, or its drop was taken, a drop from elsewhere inserts its items and is
// not taken for a move of the rows dragged before.
TEST(DataList, DraggedRowsAreForgottenWhenTheDragEndsAndAfterEachDrop) {
  const DraggingInfo file = DraggingInfo::withFileURLs({"file:///photos/new.jpg"});
  List ended({"A", "B", "C"});
  ended.table().beginDraggingRows({0});
  ended.table().endDragging(DragOperation::none);  // dropped elsewhere, or cancelled
  ended.table().performDrop(file, 3, DropOperation::above);
  // Row 3 is past the last row, so the new element is appended.
  EXPECT_EQ(ended.variable->value(), (Strings{"A", "B", "C", "new.jpg"}));

  List dropped({"A", "B", "C"});
  dropped.table().beginDraggingRows({0});
  dropped.table().performDrop(dropped.ownDrag(), 2, DropOperation::above);
  dropped.table().performDrop(file, 0, DropOperation::above);
  // The internal drop moved A above row 2 (B A C), then the file drop inserted at 0 instead of
  // moving A again.
  EXPECT_EQ(dropped.variable->value(), (Strings{"new.jpg", "B", "A", "C"}));
}

TEST(DataList, RowsLeaveWithTheirElements) {
  List list({"A", "B", "C", "D"}, {.supportsMultipleSelection = true});
  list.table().selectRowIndexes({1, 3}, false);
  // The last two elements are removed without telling the table; reloadData makes it catch up, and
  // the selection of row 3 goes with D.
  list.variable->modifyValue([](Strings& elements) { elements.erase(elements.begin() + 2, elements.end()); });
  list.table().reloadData();
  EXPECT_EQ(list.shown(), (Strings{"A", "B"}));
  EXPECT_EQ(list.table().selectedRowIndexes(), (std::set<int>{1}));
  list.variable->setValue({});
  list.table().reloadData();
  EXPECT_EQ(list.table().numberOfRows(), 0);
  EXPECT_TRUE(list.table().selectedRowIndexes().empty());
}

TEST(DataList, DragsAndDropTypesNeedAConfiguration) {
  List plain({"A", "B"}, {}, std::nullopt, std::nullopt);
  // Without a drag configuration no drag pasteboard is made and no rows are remembered.
  EXPECT_FALSE(plain.table().beginDraggingRows({0}));
  EXPECT_FALSE(plain.controller->listData->draggedIndices);
  EXPECT_TRUE(plain.table().registeredDraggedTypes().empty());

  List list({"A", "B"});
  // Registered types list the row type first, then the external types.
  EXPECT_EQ(list.table().registeredDraggedTypes(), (Strings{rowType, pasteboardType::fileURL}));
  List internalOnly({"A"}, {}, DataListDragAndDropConfig{rowType, std::nullopt});
  EXPECT_EQ(internalOnly.table().registeredDraggedTypes(), Strings{rowType});
}

TEST(DataList, SelectionFollowsTheConfiguration) {
  Event click;
  click.type = EventType::leftMouseDown;
  List none({"A", "B", "C"}, {.disallowsSelection = true});
  // y = 25 falls in row 1 of the 20-point rows, converted to window coordinates because nullptr
  // stands for the window.
  click.locationInWindow = none.table().convertPointToView({10, 25}, nullptr);
  none.table().mouseDown(click);
  EXPECT_TRUE(none.table().selectedRowIndexes().empty());
  EXPECT_FALSE(none.table().acceptsFirstResponder());
  EXPECT_FALSE(none.table().canBecomeKeyView());

  List single({"A", "B", "C"}, {.allowsEmptySelection = false});
  EXPECT_TRUE(single.table().acceptsFirstResponder());
  click.locationInWindow = single.table().convertPointToView({10, 25}, nullptr);
  single.table().mouseDown(click);
  EXPECT_EQ(single.table().selectedRowIndexes(), std::set<int>{1});
  // Rows end at y = 60, so this click hits empty space; since an empty selection isn't allowed,
  // row 1 stays selected.
  click.locationInWindow = single.table().convertPointToView({10, 110}, nullptr);  // below the rows
  single.table().mouseDown(click);
  EXPECT_EQ(single.table().selectedRowIndexes(), std::set<int>{1});
  EXPECT_FALSE(single.table().allowsMultipleSelection());
}

TEST(DataList, TheListFillsItsBorderedWallOnePointInside) {
  List list({"A", "B"});
  auto* wall = dynamic_cast<Wall*>(list.controller->view());
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->drawTopBorder && wall->drawBottomBorder && wall->drawLeftBorder && wall->drawRightBorder);
  // The bordered wall is 200 by 120; the scroll view sits one point in from each edge, so it is
  // 198 by 118.
  EXPECT_EQ(list.controller->scrollView->frame(), Rect(1, 1, 198, 118));
  EXPECT_EQ(list.table().rowView(0)->frame(), Rect(0, 0, 198, 20));  // the one column fills the width
  EXPECT_EQ(list.table().rowView(1)->frame().minY(), 20);
  EXPECT_EQ(list.controller->listData->objectValue(list.table(), nullptr, 1), "B");
  // Row 2 is past the end of the two-element list, so no value is given.
  EXPECT_FALSE(list.controller->listData->objectValue(list.table(), nullptr, 2));
  // The data source's weak back-pointer leads to the controller that owns it.
  EXPECT_EQ(list.controller->listData->genericDataListController.lock(), list.controller);
}
