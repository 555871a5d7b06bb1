#pragma once
// The item table's name cell: the file's name on one line.
#include <string>

#include "views/tables/BasePreviewTableCellView.h"

namespace pellora {

class SingleLinePreviewTableCellView : public BasePreviewTableCellView {
 public:
  using BasePreviewTableCellView::BasePreviewTableCellView;
  std::string_view className() const override { return "SingleLinePreviewTableCellView"; }

  std::string string;

  void configureCell() override;
  void draw(const platform::Rect& dirtyRect) override;
};

}  // namespace pellora
