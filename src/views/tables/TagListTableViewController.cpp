#include "views/tables/TagListTableViewController.h"

#include "catalogue/TagManager.h"
#include "filelist/ColumnListData.h"
#include "toolkit/bricks/Wall.h"
#include "views/tables/TagTableCellView.h"
#include "views/tables/TagTableDescriptionCellView.h"

namespace pellora {

using namespace platform;

namespace {
// The rest of the 400 points the overview gives the list, inside its borders.
constexpr double descriptionWidth = 198;
}  // namespace

TagListTableViewController::TagListTableViewController(UserDefaults& defaults) : defaults_(defaults) {}

void TagListTableViewController::build() {
  tableView = std::make_shared<TableView>();
  tableView->setRowHeight(24);
  tableView->setUsesAlternatingRowBackgroundColors(true);
  tableView->setAllowsMultipleSelection(true);
  // White, as asked; the dark appearance keeps its own so that the labels stay readable (the
  // control background is white in the light one).
  tableView->setBackgroundColor(Color::controlBackgroundColor());
  tableView->setDataSource(listData.get());
  tableView->setDelegate(this);
  auto name = std::make_shared<TableColumn>("name");
  name->setTitle("");
  name->setWidth(200);
  auto description = std::make_shared<TableColumn>("description");
  description->setTitle("");
  description->setWidth(descriptionWidth);
  tableView->addTableColumn(name);
  tableView->addTableColumn(description);

  // The table sizes itself to its columns and rows, one point inside the wall's borders.
  auto wall = std::make_shared<Wall>();
  wall->inheritsFlipped = true;
  wall->borderColor = Color::darkGrayColor();
  wall->drawLeftBorder = wall->drawRightBorder = wall->drawTopBorder = wall->drawBottomBorder = true;
  tableView->setFrameOrigin({1, 1});
  wall->addSubview(tableView);
  setView(wall);
}

std::shared_ptr<View> TagListTableViewController::viewFor(TableView& table, const TableColumn& column, int row) {
  const std::string& identifier = listData->objectValue(row);
  if (column.identifier() == "name") {
    auto cell = std::make_shared<TagTableCellView>(TagManager::shared().translateColumnName(identifier), [&defaults = defaults_](const std::string& id) {
      ColumnListData(defaults).add(id);
    });
    cell->columnId = identifier;
    cell->row = row;
    cell->tableView = &table;
    return cell;
  }
  auto cell = std::make_shared<TagTableDescriptionCellView>(TagManager::shared().translateColumnName(identifier));
  cell->row = row;
  cell->tableView = &table;
  return cell;
}

}  // namespace pellora
