#pragma once
// A text field: its text, a placeholder, and whether it is edited, framed and filled. A label is
// a field that is neither editable nor bezeled nor bordered. What the user types reaches
// onTextEdited (each edit) and the action (Return); text set from code reaches neither.
#include <functional>
#include <string>

#include "platform/ui/Control.h"

namespace pellora::platform {

class TextField : public Control {
 public:
  using Control::Control;
  std::string_view className() const override { return "NSTextField"; }

  const std::string& stringValue() const { return stringValue_; }
  void setStringValue(std::string value);
  const std::string& placeholderString() const { return placeholder_; }
  void setPlaceholderString(std::string placeholder);

  bool isEditable() const { return editable_; }
  void setEditable(bool editable);
  bool isSelectable() const { return selectable_ || editable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  // The sunken frame of an input field.
  bool isBezeled() const { return bezeled_; }
  void setBezeled(bool bezeled);
  // A plain one-point line around the field (without the bezel).
  bool isBordered() const { return bordered_; }
  void setBordered(bool bordered);
  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws);
  // A label: not editable, no bezel, border or background.
  bool isLabel() const { return !editable_ && !bezeled_ && !bordered_; }

  bool acceptsFirstResponder() const override { return isSelectable() && Control::acceptsFirstResponder(); }

  // The user changed the text: the view keeps it, then onTextEdited runs.
  void setOnTextEdited(std::function<void(TextField&)> edited) { onTextEdited_ = std::move(edited); }
  void userEditedText(std::string text);
  // The user pressed Return in the field: the action is sent.
  void userPressedReturn();

 private:
  std::string stringValue_;
  std::string placeholder_;
  bool editable_ = true;
  bool selectable_ = true;
  bool bezeled_ = true;
  bool bordered_ = false;
  bool drawsBackground_ = true;
  std::function<void(TextField&)> onTextEdited_;
};

// A field that shows dots in place of what is typed.
class SecureTextField : public TextField {
 public:
  using TextField::TextField;
  std::string_view className() const override { return "NSSecureTextField"; }
};

// A field for search terms: rounded, with a clear button while it holds text.
class SearchField : public TextField {
 public:
  using TextField::TextField;
  std::string_view className() const override { return "NSSearchField"; }
};

}  // namespace pellora::platform
