#pragma once
// The rows of the tag list: the catalogue's general column identifiers, taken when it is made.
#include <string>
#include <vector>

#include "platform/ui/TableView.h"

namespace pellora {

class TagListData : public platform::TableViewDataSource {
 public:
  TagListData();
  const std::vector<std::string> data;
  int numberOfRows(platform::TableView&) override { return static_cast<int>(data.size()); }
  // The identifier of the row, whatever the column.
  const std::string& objectValue(int row) const { return data.at(static_cast<std::size_t>(row)); }
};

}  // namespace pellora
