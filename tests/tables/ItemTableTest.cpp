// The item table: rows from the engine's hand-off, selection to and from the model, drops, the
// header drag that moves and stores nothing, and registrations that stay flat while rows scroll by.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "../core/TempDir.h"
#include "ItemTableTesting.h"
#include "catalogue/FlatFileList.h"
#include "filelist/ColumnListData.h"
#include "filelist/OutputEngine.h"
#include "filelist/SourceListData.h"
#include "platform/core/Alert.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/Event.h"
#include "platform/ui/TableHeaderView.h"
#include "views/tables/MinimalPreviewTableViewController.h"
#include "views/tables/SingleLinePreviewTableCellView.h"

using namespace pellora;
using namespace pellora::testing;
using namespace pellora::platform;

namespace {
using Paths = std::vector<std::string>;

class ItemTable : public NodeTestBase {
 protected:
  void SetUp() override {
    NodeTestBase::SetUp();
    Alert::installPresenter(alerts);
    defaults.set(SourceListData::storageKey, DefaultsValue(Paths{}));
    table = NiblessViewController::make<PreviewTableViewController>(model, defaults);
    minimal = NiblessViewController::make<MinimalPreviewTableViewController>(model, defaults,
                                                                             table->previewTableViewDataSource);
    table->scrollView->setTranslatesAutoresizingMaskIntoConstraints(true);
    table->scrollView->setFrame(Rect(0, 0, 700, 300));
    root->addSubview(table->scrollView);
    root->layoutSubtreeIfNeeded();
  }
  void TearDown() override {
    Alert::installPresenter(nullptr);
    NodeTestBase::TearDown();
  }
  // The engine's hand-off with these files.
  void show(std::vector<std::shared_ptr<Node>> nodes) {
    auto list = std::make_shared<FlatFileList>();
    list->files = std::move(nodes);
    PreviewTableViewController::previewTableUpdater(table, minimal)(list);
    root->layoutSubtreeIfNeeded();
  }
  std::vector<std::shared_ptr<Node>> files(int count) {
    std::vector<std::shared_ptr<Node>> nodes;
    for (int i = 0; i < count; ++i) {
      nodes.push_back(storedNode({"IMG_" + std::to_string(i) + ".jpg", {{"City", "Lyon"}}, DataAvailabilty::complete,
                                  DataAvailabilty::incomplete}));
    }
    return nodes;
  }
  Paths columnIdentifiers(PreviewTableViewController& controller) {
    Paths ids;
    for (const auto& column : controller.tableView->tableColumns()) ids.push_back(column->identifier());
    return ids;
  }

  TempDir folder;
  UserDefaults defaults{folder / "defaults.json"};
  std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
  std::shared_ptr<DataModel> model = freshModel();
  std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 700, 300));
  std::shared_ptr<PreviewTableViewController> table;
  std::shared_ptr<MinimalPreviewTableViewController> minimal;
};

const Paths fixedColumns{"name", "GPSDataAvailable", "Sub-location", "City", "Province-State", "Country", "IPTCDataComplete"};
}  // namespace

TEST_F(ItemTable, RowsColumnsAndTitlesFromTheEngineHandOff) {
  EXPECT_TRUE(model->waitingForData->value());
  show({});
  EXPECT_FALSE(model->waitingForData->value()) << "even an empty first list ends the waiting";
  EXPECT_EQ(table->tableView->numberOfRows(), 0);

  show(files(12));
  EXPECT_EQ(table->tableView->numberOfRows(), 12);
  EXPECT_EQ(minimal->tableView->numberOfRows(), 12);
  EXPECT_EQ(columnIdentifiers(*table), fixedColumns);
  EXPECT_EQ(columnIdentifiers(*minimal), (Paths{"name", "GPSDataAvailable", "IPTCDataComplete"}));
  const auto& columns = table->tableView->tableColumns();
  EXPECT_EQ(columns[3]->title(), "City");
  EXPECT_EQ(columns[4]->title(), "Province/State");
  EXPECT_EQ(columns[1]->title(), "GPS");
  for (const int status : {1, 6}) EXPECT_EQ(columns[status]->width(), 40);
  EXPECT_EQ(table->tableView->rectOfRow(0).height(), 44) << "rows as tall as the two-line cells";
  const auto* name = dynamic_cast<SingleLinePreviewTableCellView*>(table->tableView->viewAtColumn(0, 3));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->string, "IMG_3.jpg");

  // New rows: the row's cell is another file's, and the old file's news no longer reach it.
  const auto other = storedNode({"other.jpg", {}, DataAvailabilty::none, DataAvailabilty::none});
  show({other});
  const auto* renewed = dynamic_cast<SingleLinePreviewTableCellView*>(table->tableView->viewAtColumn(0, 0));
  ASSERT_NE(renewed, nullptr);
  EXPECT_EQ(renewed->string, "other.jpg");
}

TEST_F(ItemTable, SelectionReachesTheModelInRowOrderWithoutEcho) {
  const auto nodes = files(12);
  show(nodes);
  std::vector<bool> flagInListener;
  bool flag = false;
  table->setSelectionChangedFromTable = [&](bool raised) { flag = raised; };
  int assignments = 0;
  model->selectedNodes->addColdListener([&](const auto&) {
    ++assignments;
    flagInListener.push_back(flag);
  });
  for (const int row : {5, 2, 9}) table->tableView->selectRowIndexes({row}, true);
  EXPECT_EQ(model->selectedNodes->value(), (std::vector{nodes[2], nodes[5], nodes[9]}));
  EXPECT_EQ(flagInListener, (std::vector{true, true, true}));
  main->drain();
  EXPECT_FALSE(flag);

  // From the model's side: the window highlights the rows; the table sends nothing back.
  assignments = 0;
  model->selectedNodes->setValue({nodes[7]});
  table->tableView->selectRowIndexes({7}, false);
  EXPECT_EQ(assignments, 1);
  EXPECT_EQ(model->selectedNodes->value(), (std::vector{nodes[7]}));
}

// Whoever sets the model's selection, both tables highlight its listed files (matched by path: the
// map's node of a file is another object) and report nothing back; a choice in one table shows in
// the other.
TEST_F(ItemTable, BothTablesFollowTheModelsSelectionWithoutEcho) {
  const auto nodes = files(6);
  show(nodes);
  int assignments = 0;
  model->selectedNodes->addColdListener([&](const auto&) { ++assignments; });
  const auto sameFile = Node::make(nodes[4]->name, nodes[4]->absolutePath, "");
  const auto notListed = storedNode({"elsewhere.jpg", {}, std::nullopt, std::nullopt});
  model->selectedNodes->setValue({sameFile, notListed, nodes[1]});
  EXPECT_EQ(table->tableView->selectedRowIndexes(), (std::set<int>{1, 4}));
  EXPECT_EQ(minimal->tableView->selectedRowIndexes(), (std::set<int>{1, 4}));
  EXPECT_EQ(assignments, 1);
  EXPECT_EQ(model->selectedNodes->value().size(), 3u) << "the model keeps the whole choice";

  minimal->tableView->selectRowIndexes({2}, false);
  EXPECT_EQ(model->selectedNodes->value(), (std::vector{nodes[2]}));
  EXPECT_EQ(table->tableView->selectedRowIndexes(), std::set<int>{2});
  table->tableView->selectAll();
  EXPECT_EQ(model->selectedNodes->value(), nodes);
  EXPECT_EQ(minimal->tableView->selectedRowIndexes().size(), nodes.size());
  EXPECT_EQ(assignments, 3);
  model->selectedNodes->setValue({});
  EXPECT_TRUE(table->tableView->selectedRowIndexes().empty());
  EXPECT_TRUE(minimal->tableView->selectedRowIndexes().empty());
}

TEST_F(ItemTable, AReloadHighlightsTheModelsSelectionNotTheOldRowIndexes) {
  auto nodes = files(6);
  show(nodes);
  table->tableView->selectRowIndexes({1}, false);
  ASSERT_EQ(model->selectedNodes->value(), (std::vector{nodes[1]}));
  // Re-sorted: the selected file is now row 4; a file that is gone drops out of the selection.
  show({nodes[5], nodes[0], nodes[2], nodes[3], nodes[1]});
  EXPECT_EQ(table->tableView->selectedRowIndexes(), (std::set<int>{4}));
  EXPECT_EQ(model->selectedNodes->value(), (std::vector{nodes[1]}));
  show({nodes[0], nodes[2]});
  EXPECT_TRUE(table->tableView->selectedRowIndexes().empty());
  EXPECT_TRUE(model->selectedNodes->value().empty());
}

// Reload lists new nodes for the same files: the selection takes them (once), so that the info pane
// and the editors ask the nodes whose values are read again.
TEST_F(ItemTable, ARescanHandsTheSelectionTheNewNodesOfTheSameFiles) {
  const auto nodes = files(4);
  show(nodes);
  table->tableView->selectRowIndexes({1, 3}, false);
  int assignments = 0;
  model->selectedNodes->addColdListener([&](const auto&) { ++assignments; });
  std::vector<std::shared_ptr<Node>> rescanned;
  for (const auto& node : nodes) rescanned.push_back(Node::make(node->name, node->absolutePath, ""));
  show(rescanned);
  EXPECT_EQ(model->selectedNodes->value(), (std::vector{rescanned[1], rescanned[3]}));
  EXPECT_EQ(assignments, 1);
  show(rescanned);
  EXPECT_EQ(assignments, 1) << "the same nodes listed again leave the selection alone";
}

TEST_F(ItemTable, DropsFromOutsideAddLocalSourcesOnALaterTurn) {
  struct Case {
    Paths urls;
    bool fromThisApplication;
    Paths added;
  };
  const std::vector<Case> cases = {
      {{"file:///scratch/a%20b/", "file:///scratch/c.jpg"}, false, {"/scratch/a b", "/scratch/c.jpg"}},
      {{"file:///scratch/d.jpg"}, true, {}},
      {{}, false, {}},
      {{"https://example.com/e.jpg", "file://otherhost/f.jpg", "file://localhost/g.jpg"}, false, {"/g.jpg"}},
  };
  for (const auto& c : cases) {
    defaults.set(SourceListData::storageKey, DefaultsValue(Paths{}));
    const auto info = DraggingInfo::withFileURLs(c.urls, c.fromThisApplication);
    EXPECT_EQ(table->tableView->validateDrop(info, 0, DropOperation::above), DragOperation::copy);
    EXPECT_EQ(table->tableView->performDrop(info, 0, DropOperation::above), !c.fromThisApplication);
    EXPECT_EQ(SourceListData(defaults).value(), Paths{}) << "added on the main queue's next turn";
    main->drain();
    EXPECT_EQ(SourceListData(defaults).value(), c.added);
  }
  EXPECT_TRUE(alerts->shown().empty());
}

// The columns keep their fixed order: a header drag moves none on screen and leaves the output's
// column list as the user stored it, in both tables.
TEST_F(ItemTable, AHeaderDragMovesNoColumnAndStoresNothing) {
  const Paths outputColumns{"name", "absolute_path"};
  defaults.set(ColumnListData::storageKey, DefaultsValue(outputColumns));
  minimal->scrollView->setTranslatesAutoresizingMaskIntoConstraints(true);
  minimal->scrollView->setFrame(Rect(0, 0, 700, 300));
  const auto minimalRoot = std::make_shared<View>(Rect(0, 0, 700, 300));
  minimalRoot->addSubview(minimal->scrollView);
  show(files(3));
  minimalRoot->layoutSubtreeIfNeeded();
  for (PreviewTableViewController* controller : {table.get(), static_cast<PreviewTableViewController*>(minimal.get())}) {
    const Paths before = columnIdentifiers(*controller);
    TableHeaderView* header = controller->tableView->headerView();
    ASSERT_NE(header, nullptr);
    // The scroll view is y up and 300 high: the header's titles lie in its top points. From the
    // first title to the last one, as the pointer drags it.
    auto at = [](double x) {
      Event event;
      event.locationInWindow = {x, 290};
      return event;
    };
    header->mouseDown(at(10));
    for (double x = 60; x < 690; x += 50) header->mouseDragged(at(x));
    header->mouseUp(at(690));
    EXPECT_EQ(columnIdentifiers(*controller), before) << "moved on screen";
    main->drain();
    EXPECT_EQ(defaults.stringList(ColumnListData::storageKey), outputColumns) << "stored";
  }
  EXPECT_EQ(columnIdentifiers(*table), fixedColumns);
  EXPECT_EQ(table->tableView->tableColumns()[6]->width(), 40);
}

TEST_F(ItemTable, RegistrationsStayFlatWhileTenThousandRowsScrollByAndBack) {
  const auto nodes = files(10000);
  show(nodes);
  ClipView* clip = table->scrollView->contentView();
  auto registrations = [&] {
    std::size_t total = 0;
    for (const auto& node : nodes) total += node->dataObserverCount(MetadataSource::exifTool);
    return total;
  };
  const std::size_t before = registrations();
  EXPECT_GT(before, 0u);
  const double bottom = table->tableView->frame().height() - clip->bounds().height();
  for (int pass = 0; pass < 2; ++pass) {
    for (double y = 0; y <= bottom; y += 2000) {
      clip->scrollToPoint({0, y});
      root->layoutSubtreeIfNeeded();
    }
    for (double y = bottom; y >= 0; y -= 2000) {
      clip->scrollToPoint({0, y});
      root->layoutSubtreeIfNeeded();
    }
    clip->scrollToPoint({0, 0});
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(registrations(), before);
  }
}

namespace {
Paths rowNames(const PreviewTableViewController& table) {
  Paths names;
  for (const auto& node : table.previewTableViewDataSource->nodes()) names.push_back(node->name);
  return names;
}
}  // namespace

// With a location order chosen, the files are sorted once they are read. Meanwhile the tables show
// every file as listed, never the empty drop image, also when the columns change; the sorted list
// replaces them.
TEST_F(ItemTable, WhileALocationSortWaitsForItsReadsTheTablesShowTheListedFiles) {
  TempDir photos;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {  // one city: the second order decides
    std::filesystem::copy_file(std::string(PELLORA_TEST_FIXTURES) + "/location_complete.jpg", photos / name);
  }
  model->firstSortMode->setValue(SortMode::cityAscending);
  model->secondSortMode->setValue(SortMode::nameDescending);
  UserDefaults::standard().set(SourceListData::storageKey, DefaultsValue(Paths{photos.path().string()}));
  const auto engine = OutputEngine::make();
  QueueHold hold;  // the readers' own queue reads none of the files first: the sort does
  ReadGate gate;   // goes before the engine, which waits for the sort's read it holds
  engine->setPreviewTableUpdater(PreviewTableViewController::previewTableUpdater(table, minimal));
  engine->startListening(model);
  ASSERT_TRUE(main->runUntil([&] { return gate.reached() == 1 && table->tableView->numberOfRows() == 3; }, 60));
  EXPECT_EQ(engine->createOutputEngineViewModel().activeStage, OutputOperationTypeEnum::resorting);
  auto listed = rowNames(*table);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (Paths{"a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_EQ(minimal->tableView->numberOfRows(), 3);
  EXPECT_FALSE(model->waitingForData->value());

  // A column dragged meanwhile: the rows stay.
  UserDefaults::standard().set(ColumnListData::storageKey, DefaultsValue(Paths{"absolute_path", "name"}));
  main->drain();
  EXPECT_EQ(table->tableView->numberOfRows(), 3);
  UserDefaults::standard().remove(ColumnListData::storageKey);

  gate.allow(std::numeric_limits<int>::max());
  ASSERT_TRUE(main->runUntil([&] { return engine->isIdle(); }, 60));
  main->drain();
  EXPECT_EQ(rowNames(*table), (Paths{"c.jpg", "b.jpg", "a.jpg"})) << "the sorted list replaced the listed files";
  EXPECT_EQ(engine->flatFileList()->files, table->previewTableViewDataSource->nodes());

  // Once the files are read, a scan's sort waits for nothing: the list is shown once, sorted.
  size_t refreshes = 0;
  engine->setPreviewTableUpdater([&](const std::shared_ptr<const FlatFileList>&) { ++refreshes; });
  engine->launchScanOperation();
  ASSERT_TRUE(main->runUntil([&] { return engine->isIdle(); }, 60));
  main->drain();
  EXPECT_EQ(refreshes, 1u);
}
