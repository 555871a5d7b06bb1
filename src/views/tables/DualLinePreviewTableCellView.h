#pragma once
// The item table's cell of an IPTC location field: the value stored in the file above the value
// proposed from the file's GPS position, each "waiting…" while it is being read and "n/a" when
// there is none.
#include <map>
#include <string>

#include "views/tables/BasePreviewTableCellView.h"

namespace pellora {

class DualLinePreviewTableCellView : public BasePreviewTableCellView {
 public:
  using BasePreviewTableCellView::BasePreviewTableCellView;
  std::string_view className() const override { return "DualLinePreviewTableCellView"; }

  std::string nameString;
  std::string proposedString;
  // The key of each column's proposed value.
  static const std::map<std::string, std::string, std::less<>>& keyToProposedValueKeyMapping();

  void configureCell() override;
  void draw(const platform::Rect& dirtyRect) override;

 private:
  // The key's value as shown; registers with the node while it is being read.
  std::string shownValue(const std::string& key);
};

}  // namespace pellora
