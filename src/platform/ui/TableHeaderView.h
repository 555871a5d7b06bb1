#pragma once
// The header above a table's columns, painted here: one title per column, and a drag of a title
// sideways moves its column when the table allows reordering.
#include "platform/ui/TableView.h"

namespace pellora::platform {

class TableHeaderView : public View {
 public:
  explicit TableHeaderView(TableView& table) : View(Rect(0, 0, 0, 24)), table_(table) {}
  std::string_view className() const override { return "NSTableHeaderView"; }
  bool isFlipped() const override { return true; }
  // The column under an x of the header, or -1.
  int columnAtX(double x) const;
  void draw(const Rect& dirtyRect) override;
  void mouseDown(const Event& event) override;
  void mouseUp(const Event& event) override;

 private:
  TableView& table_;
  int draggedColumn_ = -1;
};

}  // namespace pellora::platform
