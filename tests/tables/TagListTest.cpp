// The tag list: its rows, its cells and the add button appending to the output column list.
#include <gtest/gtest.h>

#include "../core/TempDir.h"
#include "filelist/ColumnListData.h"
#include "views/tables/TagListTableViewController.h"
#include "views/tables/TagTableCellView.h"
#include "views/tables/TagTableDescriptionCellView.h"

using namespace pellora;
using namespace pellora::platform;
using Columns = std::vector<std::string>;

TEST(TagList, RowsCellsAndTheAddButtonAppendingToTheColumnList) {
  pellora::testing::TempDir folder;
  UserDefaults defaults(folder / "defaults.json");
  // The add button appends to this registered list, which lives only in the test's own defaults
  // file in a temporary folder.
  defaults.registerDefaults({{"Columns", DefaultsValue(Columns{"name", "absolute_path"})}});
  const auto tags = NiblessViewController::make<TagListTableViewController>(defaults);
  auto& table = *tags->tableView;
  // Eight entries give eight rows: row 2 is "creation_date" and row 4 is "tags".
  EXPECT_EQ(tags->listData->data, (Columns{"name", "absolute_path", "creation_date", "modification_date", "tags",
                                           "full_path_name_length", "contentcreationdate", "contentmodificationdate"}));
  EXPECT_EQ(tags->listData->numberOfRows(table), 8);

  // Column 1 holds the description cells; the cell for row 2 puts " Description" in its label and
  // keeps its row.
  const auto description = std::dynamic_pointer_cast<TagTableDescriptionCellView>(
      tags->viewFor(table, *table.tableColumns()[1], 2));
  ASSERT_NE(description, nullptr);
  EXPECT_NE(description->nameLabel->stringValue().find(" Description"), std::string::npos);
  EXPECT_EQ(description->row, 2);

  const auto add = std::dynamic_pointer_cast<TagTableCellView>(tags->viewFor(table, *table.tableColumns()[0], 4));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->columnId, "tags");
  EXPECT_FALSE(add->addButton->isBordered());  // the image alone, no bezel
  // Each click appends the row's column id to the stored list, even when the id is already there.
  // A fresh ColumnListData reads the defaults again, so the check sees what was stored.
  add->addButton->performClick();
  EXPECT_EQ(ColumnListData(defaults).value(), (Columns{"name", "absolute_path", "tags"}));
  add->addButton->performClick();
  EXPECT_EQ(ColumnListData(defaults).value(), (Columns{"name", "absolute_path", "tags", "tags"}));
}
