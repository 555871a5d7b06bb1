#pragma once
// A table that never takes the keyboard: a list shown beside a field the user goes on typing in.
#include "platform/ui/TableView.h"

namespace pellora::platform {

class NonActivatingTableView : public TableView {
 public:
  using TableView::TableView;
  std::string_view className() const override { return "NonActivatingTableView"; }
  bool acceptsFirstResponder() const override { return false; }
};

}  // namespace pellora::platform
