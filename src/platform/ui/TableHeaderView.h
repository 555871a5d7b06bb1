#pragma once
// The header above a table's columns, painted here: one title per column. A drag of a title
// sideways moves its column along while the table allows reordering; the table's delegate hears of
// the drag once the button is let go.
#include "platform/ui/TableView.h"

namespace pellora::platform {

class TableHeaderView : public View {
 public:
  static constexpr double standardHeight = 24;
  explicit TableHeaderView(TableView& table) : View(Rect(0, 0, 0, standardHeight)), table_(table) {}
  std::string_view className() const override { return "NSTableHeaderView"; }
  bool isFlipped() const override { return true; }
  TableView& tableView() const { return table_; }
  // The column under an x of the header, or -1.
  int columnAtX(double x) const;
  void draw(const Rect& dirtyRect) override;
  void mouseDown(const Event& event) override;
  void mouseDragged(const Event& event) override;
  void mouseUp(const Event& event) override;

 private:
  TableView& table_;
  int draggedColumn_ = -1;  // where the dragged column is now
  bool moved_ = false;
};

}  // namespace pellora::platform
