#pragma once
// A button and its title.
#include <string>

#include "platform/ui/Control.h"

namespace pellora::platform {

class Button : public Control {
 public:
  using Control::Control;
  std::string_view className() const override { return "NSButton"; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) {
    title_ = std::move(title);
    invalidateIntrinsicContentSize();
    setNeedsDisplay(true);
  }

 private:
  std::string title_;
};

}  // namespace pellora::platform
