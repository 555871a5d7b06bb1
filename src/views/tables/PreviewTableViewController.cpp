/*
 * Builds a scroll view around a drop-enabled table whose columns and cells are chosen by column
 * identifier, and keeps the highlighted rows in step with the data model's selection. The engine's
 * updater replaces the nodes and calls updateAll on the main table, then on the minimal one.
 * updateAll reloads the rows, rebuilds the columns and restores the selection from the model. User
 * selection changes go to the model, bracketed by the setSelectionChangedFromTable callback.
 */
#include "views/tables/PreviewTableViewController.h"

#include <algorithm>

#include "catalogue/FlatFileList.h"
#include "catalogue/TagManager.h"
#include "filelist/SourceListData.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Log.h"
#include "platform/ui/TableHeaderView.h"
#include "toolkit/bricks/FlippedClipView.h"
#include "views/tables/DualLinePreviewTableCellView.h"
#include "views/tables/GPSDataAvailabilityTableCellView.h"
#include "views/tables/SingleLinePreviewTableCellView.h"

namespace pellora {

using namespace platform;

namespace {
constexpr double statusColumnWidth = 40;

bool isStatusColumn(const std::string& identifier) {
  return identifier == "GPSDataAvailable" || identifier == "IPTCDataComplete";
}
}  // namespace

PreviewTableViewController::PreviewTableViewController(std::shared_ptr<DataModel> dataModel, UserDefaults& defaults,
                                                       std::shared_ptr<PreviewTableDataSource> dataSource)
    : previewTableViewDataSource(std::move(dataSource)), dataModel_(std::move(dataModel)), defaults_(defaults) {}

void PreviewTableViewController::build() {
  tableView = std::make_shared<DragAndDropTableView>();
  tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
  tableView->setUsesAlternatingRowBackgroundColors(true);
  if (!previewTableViewDataSource) {
    // The adder binds the UserDefaults that defaults_ refers to, so that object must outlive the
    // data source; each drop writes through a fresh SourceListData.
    previewTableViewDataSource = std::make_shared<PreviewTableDataSource>(
        [&defaults = defaults_](const std::vector<std::string>& paths) { SourceListData(defaults).add(paths, true); });
  }
  tableView->setDataSource(previewTableViewDataSource.get());
  tableView->setDelegate(this);
  tableView->setAllowsMultipleSelection(true);
  // The columns stand in their fixed order: a header drag would show an order that no refresh
  // keeps, and store it over the output's own column list.
  tableView->setAllowsColumnReordering(false);
  tableView->setColumnAutoresizingStyle(ColumnAutoresizingStyle::uniform);
  tableView->setUsesAutomaticRowHeights(true);
  tableView->setRowHeight(24);
  // The column titles.
  tableView->setHeaderView(std::make_shared<TableHeaderView>(*tableView));

  scrollView = std::make_shared<ScrollView>(Rect(0, 0, 100, 100));
  scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
  scrollView->setContentView(std::make_shared<FlippedClipView>());
  scrollView->setDocumentView(tableView);
  scrollView->setHasVerticalScroller(true);
  setView(scrollView);

  tableView->registerForDraggedTypes({pasteboardType::fileURL});
  updateColumns();
}

void PreviewTableViewController::updateColumns() {
  setColumns({"name", "GPSDataAvailable", "Sub-location", "City", "Province-State", "Country", "IPTCDataComplete"});
}

void PreviewTableViewController::setColumns(const std::vector<std::string>& identifiers) {
  // One retiling at the end, so the new columns start out alike and share the width evenly.
  tableView->beginUpdates();
  while (!tableView->tableColumns().empty()) tableView->removeTableColumn(*tableView->tableColumns().back());
  for (const auto& identifier : identifiers) {
    auto column = std::make_shared<TableColumn>(identifier);
    // Status columns are pinned to 40 points by equal minimum, maximum and width. The other
    // columns share the remaining width under uniform autoresizing.
    if (isStatusColumn(identifier)) {
      column->setMinWidth(statusColumnWidth);
      column->setMaxWidth(statusColumnWidth);
      column->setWidth(statusColumnWidth);
    }
    column->setTitle(TagManager::shared().translateColumnName(identifier));
    tableView->addTableColumn(column);
  }
  tableView->endUpdates();
  tableView->sizeToFit();
}

void PreviewTableViewController::updateAll() {
  if (!previewTableViewDataSource) fatal("PreviewTableViewController: a refresh before the table was built");
  dataModel_->waitingForData->setValue(false);
  // The rows kept selected across the reload may be other files now: the model's selection decides.
  reloading_ = true;
  tableView->reloadData();
  reloading_ = false;
  // Columns are rebuilt after every reload, so each engine refresh restores the fixed column set.
  updateColumns();
  restoreSelection();
}

void PreviewTableViewController::restoreSelection() {
  const auto selected = dataModel_->selectedNodes->value();
  std::set<int> rows;
  const auto& nodes = previewTableViewDataSource->nodes;
  for (int row = 0; row < static_cast<int>(nodes.size()); ++row) {
    // Each row whose node the model counts as selected is taken. Selected files that are no longer
    // listed have no row and drop out.
    if (dataModel_->isSelected(*nodes[row])) rows.insert(row);
  }
  if (rows != tableView->selectedRowIndexes()) {
    // When the highlighted rows differ, selecting them fires the notification, and its handler
    // brings the model in line, so nothing more is done here.
    tableView->selectRowIndexes(rows, false);  // reports through the selection notification
    return;
  }
  auto shown = nodesAt(rows);
  // If the rows already match but the listed nodes differ from the model's by nodeListsAreEqual,
  // the handler is run directly, since an unchanged row set fires no notification.
  if (!nodeListsAreEqual(shown, selected)) return tableViewSelectionDidChange(*tableView);
  // A rescan lists new nodes for the same files (Reload reads them all again): the selection takes
  // the listed ones, so that what shows the selection asks them and shows the values read anew.
  if (!std::equal(shown.begin(), shown.end(), selected.begin(), selected.end())) {
    dataModel_->selectedNodes->setValue(std::move(shown));
  }
}

std::vector<std::shared_ptr<Node>> PreviewTableViewController::nodesAt(const std::set<int>& rows) const {
  std::vector<std::shared_ptr<Node>> selected;
  const auto& nodes = previewTableViewDataSource->nodes;
  for (const int row : rows) {
    // Rows outside the list are skipped, so a stale index set yields a shorter list instead of an
    // out-of-range access.
    if (row >= 0 && row < static_cast<int>(nodes.size())) selected.push_back(nodes[row]);
  }
  return selected;
}

void PreviewTableViewController::tableViewSelectionDidChange(TableView& table) {
  if (reloading_) return;
  auto selected = nodesAt(table.selectedRowIndexes());
  // A selection the model already holds (set by code from the model's side) is not sent back.
  if (nodeListsAreEqual(selected, dataModel_->selectedNodes->value())) return;
  // The flag is raised before the model changes and lowered on a queued turn, so observers of this
  // model change see it raised; the closure holds its own copy of the callback.
  if (setSelectionChangedFromTable) setSelectionChangedFromTable(true);
  dataModel_->selectedNodes->setValue(std::move(selected));
  if (setSelectionChangedFromTable) MainQueue::async([set = setSelectionChangedFromTable] { set(false); });
}

std::shared_ptr<View> PreviewTableViewController::viewFor(TableView&, const TableColumn& column, int row) {
  const auto& identifier = column.identifier();
  std::shared_ptr<BasePreviewTableCellView> cell;
  // The name column gets single-line cells, the two status columns get symbol cells, and every
  // other identifier gets the two-line location cell.
  if (identifier == "name") cell = std::make_shared<SingleLinePreviewTableCellView>();
  else if (isStatusColumn(identifier)) cell = std::make_shared<GPSDataAvailabilityTableCellView>();
  else cell = std::make_shared<DualLinePreviewTableCellView>();
  const auto& nodes = previewTableViewDataSource->nodes;
  // For a row outside the list, node stays empty, and both observe and configureCell then return
  // at once.
  if (row >= 0 && row < static_cast<int>(nodes.size())) cell->node = nodes[row];
  cell->valueKey = identifier;
  // Registering before configuring means the cell is told when its column's source is read; a
  // source already registered is skipped.
  cell->observe(identifier);
  cell->configureCell();
  return cell;
}

OutputEngine::PreviewTableUpdater PreviewTableViewController::previewTableUpdater(
    std::weak_ptr<PreviewTableViewController> table, std::weak_ptr<PreviewTableViewController> minimalTable) {
  return [table = std::move(table), minimalTable = std::move(minimalTable)](
             const std::shared_ptr<const FlatFileList>& flatFileList) {
    const auto main = table.lock();
    // If the main table is gone, nothing is updated, not even the minimal table.
    if (!main) return;
    main->previewTableViewDataSource->nodes = flatFileList ? flatFileList->files : std::vector<std::shared_ptr<Node>>();
    main->updateAll();
    if (const auto minimal = minimalTable.lock()) minimal->updateAll();
  };
}

}  // namespace pellora
