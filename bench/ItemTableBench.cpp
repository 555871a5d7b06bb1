// The item table over 10,000 files whose values are in the metadata store: the time to show it
// after a reload and per scroll step (rows scrolled in made with their cells, rows scrolled out
// dropped, the tree laid out), beside the same table view with plain text cells in the same
// columns and row height; and the cost per file of showing the model's selection in both item
// tables, for 1,000 and 10,000 files selected (it grows with the selection, not with its square).
// Last line: ratio=<item table scroll step / plain cells scroll step>.
#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "catalogue/FlatFileList.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/DataAvailabilty.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/qt/Application.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/TextLabel.h"
#include "toolkit/bricks/FlippedClipView.h"
#include "views/tables/MinimalPreviewTableViewController.h"
#include "views/tables/PreviewTableViewController.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
constexpr int rowCount = 10000;
constexpr int steps = 200;

struct Result {
  double show;
  double step;
};

// Scrolls the table by five rows a step, wrapping at the end.
double scrollStep(View& root, ScrollView& scroll, TableView& table) {
  ClipView* clip = scroll.contentView();
  const double range = table.frame().height() - clip->bounds().height();
  return bench::secondsTaken([&] {
           for (int step = 1; step <= steps; ++step) {
             clip->scrollToPoint({0, std::fmod(step * 5 * table.rectOfRow(0).height(), range)});
             root.layoutSubtreeIfNeeded();
           }
         }) /
         steps;
}

class PlainCells : public TableViewDataSource, public TableViewDelegate {
 public:
  int numberOfRows(TableView&) override { return rowCount; }
  std::shared_ptr<View> viewFor(TableView&, const TableColumn& column, int row) override {
    auto cell = std::make_shared<TableCellView>(Rect(0, 0, 0, 44));
    cell->addSubview(std::make_shared<TextLabel>(column.identifier() + " " + std::to_string(row), Rect(4, 4, 100, 16)));
    return cell;
  }
};

Result plainTable() {
  PlainCells cells;
  auto root = std::make_shared<View>(Rect(0, 0, 900, 600));
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 900, 600));
  scroll->setContentView(std::make_shared<FlippedClipView>());
  auto table = std::make_shared<TableView>();
  table->setDataSource(&cells);
  table->setDelegate(&cells);
  table->setUsesAutomaticRowHeights(true);
  for (const char* id : {"name", "GPSDataAvailable", "Sub-location", "City", "Province-State", "Country", "IPTCDataComplete"}) {
    table->addTableColumn(std::make_shared<TableColumn>(id));
  }
  scroll->setDocumentView(table);
  root->addSubview(scroll);
  Result result{};
  result.show = bench::secondsTaken([&] {
    table->reloadData();
    root->layoutSubtreeIfNeeded();
  });
  result.step = scrollStep(*root, *scroll, *table);
  return result;
}

std::vector<std::shared_ptr<Node>> storedFiles() {
  using D = DataAvailabilty;
  auto& storage = MetadataStorage::shared();
  std::vector<std::shared_ptr<Node>> nodes;
  for (int i = 0; i < rowCount; ++i) {
    const std::string name = "IMG_" + std::to_string(i) + ".jpg";
    const std::string path = "/nonexistent-pellora-bench/" + name;
    for (const char* key : {"Sub-location", "City", "Province-State", "Country", "computedCity", "GeolocationCountry"}) {
      storage.storeString(path, MetadataSource::exifTool, key, std::string(key) + " " + std::to_string(i % 97));
    }
    storage.storeValue(path, MetadataSource::exifTool, "GPSDataAvailable", static_cast<std::int64_t>(D(i % 4)));
    storage.storeValue(path, MetadataSource::exifTool, "IPTCDataComplete", static_cast<std::int64_t>(D((i + 1) % 4)));
    storage.storeBoolValue(path, MetadataSource::exifTool, "retrieved", true);
    nodes.push_back(Node::make(name, path, ""));
  }
  return nodes;
}

Result itemTable(const std::vector<std::shared_ptr<Node>>& nodes) {
  auto model = std::make_shared<DataModel>();
  auto controller = NiblessViewController::make<PreviewTableViewController>(model);
  auto root = std::make_shared<View>(Rect(0, 0, 900, 600));
  controller->scrollView->setTranslatesAutoresizingMaskIntoConstraints(true);
  controller->scrollView->setFrame(Rect(0, 0, 900, 600));
  root->addSubview(controller->scrollView);
  root->layoutSubtreeIfNeeded();
  auto list = std::make_shared<FlatFileList>();
  list->files = nodes;
  Result result{};
  result.show = bench::secondsTaken([&] {
    PreviewTableViewController::previewTableUpdater(controller, {})(list);
    root->layoutSubtreeIfNeeded();
  });
  result.step = scrollStep(*root, *controller->scrollView, *controller->tableView);
  return result;
}
// Seconds per selected file for the model's selection of the first `count` files to show in both
// tables: the selection alternates between them and them less the last, so every round changes it.
double selectionShownPerFile(const std::vector<std::shared_ptr<Node>>& nodes, int count) {
  auto model = std::make_shared<DataModel>();
  auto controller = NiblessViewController::make<PreviewTableViewController>(model);
  auto minimal = NiblessViewController::make<MinimalPreviewTableViewController>(
      model, UserDefaults::standard(), controller->previewTableViewDataSource);
  auto list = std::make_shared<FlatFileList>();
  list->files = nodes;
  PreviewTableViewController::previewTableUpdater(controller, minimal)(list);
  const std::vector<std::shared_ptr<Node>> many(nodes.begin(), nodes.begin() + count);
  const std::vector<std::shared_ptr<Node>> fewer(many.begin(), many.end() - 1);
  constexpr int rounds = 20;
  const double seconds = bench::secondsTaken([&] {
    for (int round = 0; round < rounds; ++round) model->selectedNodes->setValue(round % 2 == 0 ? many : fewer);
  });
  if (controller->tableView->selectedRowIndexes().size() != fewer.size() ||
      minimal->tableView->selectedRowIndexes().size() != fewer.size()) {
    bench::fail("the tables do not show the selection");
  }
  return seconds / rounds / count;
}
}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bench::useOwnDefaults("pellora-item-table");
  QApplication app(argc, argv);
  installQtPlatform();
  auto main = PumpedMainExecutor::install();

  bench::ReadsHeld held;
  const auto nodes = storedFiles();
  itemTable(nodes);  // warm-up
  plainTable();
  const Result item = itemTable(nodes);
  const Result plain = plainTable();
  std::printf("plain cells, %d rows: show %.3f ms, scroll step %.3f ms\n", rowCount, plain.show * 1e3, plain.step * 1e3);
  std::printf("item table, %d rows:  show %.3f ms, scroll step %.3f ms\n", rowCount, item.show * 1e3, item.step * 1e3);
  selectionShownPerFile(nodes, 1000);  // warm-up
  const double perFileAt1000 = selectionShownPerFile(nodes, 1000);
  const double perFileAt10000 = selectionShownPerFile(nodes, rowCount);
  std::printf("selection shown in both tables: %.3f us per file of 1,000, %.3f us per file of 10,000 (x%.2f)\n",
              perFileAt1000 * 1e6, perFileAt10000 * 1e6, perFileAt10000 / perFileAt1000);
  main->drain();
  std::printf("ratio=%.2f\n", item.step / plain.step);
}
