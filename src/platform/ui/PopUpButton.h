#pragma once
// A pop-up button: a list of item titles, shown as a menu that pulls down or pops up.
#include <string>
#include <vector>

#include "platform/ui/Button.h"

namespace pellora::platform {

class PopUpButton : public Button {
 public:
  explicit PopUpButton(const Rect& frame = Rect(), bool pullsDown = false) : Button(frame), pullsDown_(pullsDown) {}
  std::string_view className() const override { return "NSPopUpButton"; }

  bool pullsDown() const { return pullsDown_; }
  void setPullsDown(bool pullsDown) { pullsDown_ = pullsDown; }
  const std::vector<std::string>& itemTitles() const { return itemTitles_; }
  void addItem(std::string title) { itemTitles_.push_back(std::move(title)); }
  void removeAllItems() { itemTitles_.clear(); }

 private:
  bool pullsDown_;
  std::vector<std::string> itemTitles_;
};

}  // namespace pellora::platform
