#pragma once
// The item table: one row per file of the file-list engine's sorted list, with fixed columns (name,
// GPS status, the four IPTC location fields, IPTC status). Selecting rows makes those files the
// model's selection, and the rows highlighted are always the model's selection, whoever set it;
// files and folders dropped from outside become sources. The columns keep their
// fixed order: a header drag moves none and stores nothing, so the output's column list stays the
// user's. The main window holds two of them, this one and the minimal table, over one data source.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "filelist/OutputEngine.h"
#include "location/DataModel.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ScrollView.h"
#include "toolkit/bricks/NiblessViewController.h"
#include "views/tables/DragAndDropTableView.h"
#include "views/tables/PreviewTableDataSource.h"

namespace pellora {

class PreviewTableViewController : public NiblessViewController,
                                   public platform::TableViewDelegate,
                                   public std::enable_shared_from_this<PreviewTableViewController> {
 public:
  // Without a data source the controller makes its own; the minimal table is given the main one's.
  // Dropped paths go to the source list in `defaults`.
  explicit PreviewTableViewController(std::shared_ptr<DataModel> dataModel,
                                      platform::UserDefaults& defaults = platform::UserDefaults::standard(),
                                      std::shared_ptr<PreviewTableDataSource> dataSource = nullptr);

  std::shared_ptr<platform::ScrollView> scrollView;
  std::shared_ptr<DragAndDropTableView> tableView;
  std::shared_ptr<PreviewTableDataSource> previewTableViewDataSource;
  // Set by the main window: raised while the table's selection reaches the model, lowered on the
  // main queue's next turn, so the map can tell a selection made here.
  std::function<void(bool)> setSelectionChangedFromTable;

  void build() override;
  virtual void tableViewSelectionDidChange(platform::TableView& table);
  // Highlights the listed files of `selection` (the model's), and nothing else, without reporting
  // the rows back as the user's choice. Follows every change of the model's selection by itself.
  void showSelection(std::span<const std::shared_ptr<Node>> selection);
  // After the engine has put new rows into the data source (main thread).
  virtual void updateAll();
  virtual void updateColumns();

  // The engine's hand-off for the main window: the list's files become the rows of both tables.
  static OutputEngine::PreviewTableUpdater previewTableUpdater(std::weak_ptr<PreviewTableViewController> table,
                                                               std::weak_ptr<PreviewTableViewController> minimalTable);

  // TableViewDelegate.
  std::shared_ptr<platform::View> viewFor(platform::TableView& table, const platform::TableColumn& column,
                                          int row) override;
  void selectionDidChange(platform::TableView& table) override { tableViewSelectionDidChange(table); }

 protected:
  // Replaces the table's columns with these, titled by the catalogue, the status columns 40 wide.
  void setColumns(const std::vector<std::string>& identifiers);

 private:
  std::vector<std::shared_ptr<Node>> nodesAt(const std::set<int>& rows) const;
  // Highlights the rows of the model's selection, which then holds only files still listed.
  void restoreSelection();

  std::shared_ptr<DataModel> dataModel_;
  platform::UserDefaults& defaults_;
  // Raised while the table's selection changes by a reload or by showing the model's selection:
  // such a change is not the user's and is not sent to the model.
  bool quiet_ = false;
};

}  // namespace pellora
