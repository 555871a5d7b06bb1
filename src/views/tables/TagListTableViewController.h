#pragma once
// The tag list: a two-column table of the catalogue's general column identifiers (name and
// description), each row with a button that appends the identifier to the output column list.
#include <memory>

#include "platform/core/UserDefaults.h"
#include "platform/ui/TableView.h"
#include "toolkit/bricks/NiblessViewController.h"
#include "toolkit/variables/KVOResponder.h"
#include "views/tables/TagListData.h"

namespace pellora {

class TagListTableViewController : public NiblessViewController, public platform::TableViewDelegate {
 public:
  // The add buttons append to the column list in `defaults`.
  explicit TagListTableViewController(platform::UserDefaults& defaults = platform::UserDefaults::standard());

  std::shared_ptr<platform::TableView> tableView;
  // Nothing sets it.
  std::shared_ptr<KVOResponder> updateWhenDefaultsStorageKeyIsChanged;
  std::shared_ptr<TagListData> listData = std::make_shared<TagListData>();

  void build() override;
  std::shared_ptr<platform::View> viewFor(platform::TableView& table, const platform::TableColumn& column,
                                          int row) override;

 private:
  platform::UserDefaults& defaults_;
};

}  // namespace pellora
