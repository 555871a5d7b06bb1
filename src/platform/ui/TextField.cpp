#include "platform/ui/TextField.h"

namespace pellora::platform {

void TextField::setStringValue(std::string value) {
  if (value == stringValue_) return;
  stringValue_ = std::move(value);
  controlDidChange();
}

void TextField::setPlaceholderString(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  controlDidChange();
}

void TextField::setEditable(bool editable) {
  editable_ = editable;
  controlDidChange();
}

void TextField::setBezeled(bool bezeled) {
  bezeled_ = bezeled;
  controlDidChange();
}

void TextField::setBordered(bool bordered) {
  bordered_ = bordered;
  controlDidChange();
}

void TextField::setDrawsBackground(bool draws) {
  drawsBackground_ = draws;
  controlDidChange(false);
}

void TextField::userEditedText(std::string text) {
  if (text != stringValue_) {
    stringValue_ = std::move(text);
    controlDidChange();
  }
  if (onTextEdited_) {
    const auto edited = onTextEdited_;
    edited(*this);
  }
}

void TextField::userPressedReturn() {
  if (isEnabled()) sendAction();
}

}  // namespace pellora::platform
