#pragma once
// The info pane's left column: the key's display name, followed by a small gray chip naming its
// kind (EXIF, GPS, IPTC, or XMP for the XMP copies of the location fields). A chip-carrying name
// is written by setLabelColors, which the table calls whenever the row's selection style changes.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

class InfoPaneColumnTableCellView : public platform::TableCellView {
 public:
  // The cell of the row for the column identifier `id`, at `row` of `table`.
  InfoPaneColumnTableCellView(const std::string& id, platform::TableView& table, int row);

  std::shared_ptr<Wall> mainWall;
  std::shared_ptr<platform::TextField> nameLabel;
  std::optional<std::string> mainTitle;
  std::optional<std::string> abbreviation;
  platform::TableView* tableView = nullptr;
  std::optional<int> row;

  void setBackgroundStyle(platform::BackgroundStyle style) override;
  virtual void setLabelColors(bool highlighted);
};

}  // namespace pellora
