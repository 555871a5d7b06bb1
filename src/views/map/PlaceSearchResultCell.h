#pragma once
// One row of the place proposals: the place's name over the region and country it lies in, each
// line 8 points in from both sides, the name 6 points from the top and the second line 2 below it.
#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/TextLabel.h"

namespace pellora {

class PlaceSearchResultCell : public platform::TableCellView {
 public:
  PlaceSearchResultCell(const std::string& title, const std::string& subtitle);
  bool isFlipped() const override { return true; }
  const platform::TextLabel& titleLabel() const { return *title_; }
  const platform::TextLabel& subtitleLabel() const { return *subtitle_; }

 protected:
  void layout() override;

 private:
  std::shared_ptr<platform::TextLabel> title_;
  std::shared_ptr<platform::TextLabel> subtitle_;
};

}  // namespace pellora
