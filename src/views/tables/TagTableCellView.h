#pragma once
// The tag list's name cell: the identifier's display name and a button that appends the
// identifier to the output column list.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

class TagTableCellView : public platform::TableCellView {
 public:
  // `addColumn` receives the cell's identifier when the button is pressed.
  TagTableCellView(const std::string& title, std::function<void(const std::string&)> addColumn);
  std::string_view className() const override { return "TagTableCellView"; }

  std::shared_ptr<Wall> mainWall;
  std::shared_ptr<platform::TextField> nameLabel;
  std::shared_ptr<PushButtonBrick> addButton;
  std::optional<std::string> columnId;
  platform::TableView* tableView = nullptr;
  std::optional<int> row;
};

}  // namespace pellora
