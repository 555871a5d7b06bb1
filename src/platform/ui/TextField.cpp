/*
 * Holds a text field's value as a plain string, optionally with a styled copy whose text it
 * mirrors, and turns typing and commands into editing-session events. Edits arrive through
 * userEditedText, which updates the value and marks a session's first change with
 * textDidBeginEditing. userCommand handles Return, Tab and Backtab once doCommand declines them.
 * textDidEndEditing then sends the action on Return or moves the window's key view on Tab and
 * Backtab. Setters report through controlDidChange, passing false for those that touch only
 * colours, background and alignment.
 */
#include "platform/ui/TextField.h"

#include <cctype>
#include <limits>

#include "platform/ui/Window.h"

namespace pellora::platform {

void TextField::setStringValue(std::string value) {
  // A plain value equal to the current text still goes through while a styled value is stored, so
  // setting it drops the styling.
  if (value == stringValue_ && !attributed_) return;
  stringValue_ = std::move(value);
  attributed_.reset();
  controlDidChange();
}

AttributedString TextField::attributedStringValue() const {
  if (attributed_) return *attributed_;
  // Without a styled value, the plain text is styled with the field's current font on each call.
  return AttributedString(stringValue_, font());
}

void TextField::setAttributedStringValue(AttributedString value) {
  if (attributed_ == value) return;
  // The plain string mirrors the styled text, so stringValue and integerValue read the same
  // characters.
  stringValue_ = value.string();
  attributed_ = std::move(value);
  controlDidChange();
}

void TextField::setTextColor(std::optional<Color> color) {
  if (textColor_ == color) return;
  textColor_ = color;
  controlDidChange(false);
}

void TextField::setBezelStyle(TextFieldBezelStyle style) {
  bezelStyle_ = style;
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

void TextField::setBackgroundColor(std::optional<Color> color) {
  backgroundColor_ = std::move(color);
  controlDidChange(false);
}

void TextField::setUsesSingleLineMode(bool single) {
  usesSingleLineMode_ = single;
  controlDidChange();
}

void TextField::setLineBreakMode(LineBreakMode mode) {
  lineBreakMode_ = mode;
  controlDidChange();
}

long long TextField::integerValue() const {
  const std::string& text = stringValue_;
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr long long top = std::numeric_limits<long long>::max();
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const int digit = text[i] - '0';
    // Stops before value * 10 + digit would pass the maximum and clamps by sign, so
    // "-9223372036854775808" also clamps, to the minimum. "  -42px" gives -42; an empty or
    // non-numeric string gives 0.
    if (value > (top - digit) / 10) return negative ? std::numeric_limits<long long>::min() : top;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

bool TextField::acceptsEdit(const std::string& text) const {
  // Without a formatter, any text is accepted.
  return formatter_ == nullptr || formatter_->isPartialStringValid(text, nullptr, nullptr);
}

void TextField::editingSessionBegan() {
  editing_ = true;
  changedInSession_ = false;
}

void TextField::userEditedText(std::string text) {
  // The value and controlDidChange follow only a real change, but the session's start and
  // textDidChange fire on every call.
  if (text != stringValue_) {
    stringValue_ = std::move(text);
    attributed_.reset();
    controlDidChange();
  }
  if (!changedInSession_) {
    editing_ = true;
    changedInSession_ = true;
    textDidBeginEditing();
  }
  textDidChange();
}

void TextField::textDidChange() {
  if (onTextEdited_) {
    // Calls a copy, so a callback that replaces onTextEdited_ does not destroy the function while
    // it runs.
    const auto edited = onTextEdited_;
    edited(*this);
  }
}

CommandOutcome TextField::userCommand(TextCommand command) {
  // Keeps the field alive while the action or a key-view change runs, even if they release it
  // elsewhere.
  const auto keep = shared_from_this();
  if (doCommand(command)) return CommandOutcome::taken;
  switch (command) {
    case TextCommand::insertNewline:
      // The field keeps the keyboard: the next change begins a new session.
      changedInSession_ = false;
      textDidEndEditing(TextMovement::returnKey);
      return CommandOutcome::handled;
    case TextCommand::insertTab:
    case TextCommand::insertBacktab: {
      endSession(command == TextCommand::insertTab ? TextMovement::tab : TextMovement::backtab);
      // Still the first responder (nothing else took the keyboard): the session goes on.
      if (Window* shown = window(); shown != nullptr && shown->firstResponder() == this) editingSessionBegan();
      return CommandOutcome::handled;
    }
    default:
      return CommandOutcome::left;
  }
}

void TextField::editingSessionEnded(View* keyboardGoesTo) {
  if (!editing_) return;
  // Set only while endSession runs, for code called from textDidEndEditing; cleared afterwards.
  keyboardDestination_ = keyboardGoesTo;
  endSession(TextMovement::other);
  keyboardDestination_ = nullptr;
}

void TextField::endSession(TextMovement movement) {
  editing_ = false;
  changedInSession_ = false;
  textDidEndEditing(movement);
}

void TextField::textDidEndEditing(TextMovement movement) {
  Window* shown = window();
  switch (movement) {
    case TextMovement::returnKey:
      // A disabled field ends its session without sending the action.
      if (isEnabled()) sendAction();
      break;
    case TextMovement::tab:
      if (shown != nullptr) shown->selectNextKeyView();
      break;
    case TextMovement::backtab:
      if (shown != nullptr) shown->selectPreviousKeyView();
      break;
    default:
      break;
  }
}

void TextField::setAlignment(TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  controlDidChange(false);
}

}  // namespace pellora::platform
