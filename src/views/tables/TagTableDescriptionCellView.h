#pragma once
// The tag list's description cell: the identifier's display name followed by " Description".
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

class TagTableDescriptionCellView : public platform::TableCellView {
 public:
  explicit TagTableDescriptionCellView(const std::string& title);
  std::string_view className() const override { return "TagTableDescriptionCellView"; }

  std::shared_ptr<Wall> mainWall;
  std::shared_ptr<platform::TextField> nameLabel;
  platform::TableView* tableView = nullptr;
  std::optional<int> row;
};

// A wall that fills the cell, laid out by constraints.
std::shared_ptr<Wall> fillingWall(platform::TableCellView& cell);
// A small label in the wall from 2 points inside its left edge to `trailing` from its right edge,
// centred vertically.
void placeSmallLabel(Wall& wall, const std::shared_ptr<platform::TextField>& label, double trailing);

}  // namespace pellora
