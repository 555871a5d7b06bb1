#pragma once
// A text field and its text; editable unless made a label.
#include <string>

#include "platform/ui/Control.h"

namespace pellora::platform {

class TextField : public Control {
 public:
  using Control::Control;
  std::string_view className() const override { return "NSTextField"; }

  const std::string& stringValue() const { return stringValue_; }
  void setStringValue(std::string value) {
    stringValue_ = std::move(value);
    invalidateIntrinsicContentSize();
    setNeedsDisplay(true);
  }
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }

 private:
  std::string stringValue_;
  bool editable_ = true;
};

}  // namespace pellora::platform
