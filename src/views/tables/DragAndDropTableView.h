#pragma once
// The item table's table view: while it has no rows it shows an image inviting the user to drop
// files, centred on a plain background.
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"

namespace pellora {

class DragAndDropTableView : public platform::TableView {
 public:
  explicit DragAndDropTableView(const platform::Rect& frame = platform::Rect());
  std::string_view className() const override { return "DragAndDropTableView"; }

  const platform::ImagePtr dragHereImage;

  void draw(const platform::Rect& dirtyRect) override;
};

}  // namespace pellora
