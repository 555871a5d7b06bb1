#pragma once
// A text field: its text, a placeholder, and whether it is edited, framed and filled. A label is
// a field that is neither editable nor bezeled nor bordered. What the user types reaches
// onTextEdited (each edit) and the action (Return); text set from code reaches neither.
//
// Editing: a session runs while the field has the keyboard. Its first change calls
// textDidBeginEditing; each change textDidChange; command keys (arrows, Return, Tab, Backtab,
// Escape, Ctrl+Space) go to doCommand first, and what it leaves is done as usual; the session ends
// once, with textDidEndEditing and the movement that ended it (Return, Tab, Backtab, or focus going
// elsewhere).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Formatter.h"
#include "platform/ui/TextLayout.h"

namespace pellora::platform {

// How an editing session ended; the values are the published ones of the text movement.
enum class TextMovement { other = 0, returnKey = 0x10, tab = 0x11, backtab = 0x12, cancel = 0x17 };

// Command keys of a field being edited; complete is the request for completions (Ctrl+Space).
enum class TextCommand { moveUp, moveDown, insertNewline, insertTab, insertBacktab, cancelOperation, complete };
// Who dealt with a command key: the field's doCommand, the field's usual handling, or nobody here
// (the backend's usual handling: caret moves for the arrows, Escape going on to the window).
enum class CommandOutcome { taken, handled, left };
// The frame of a bezeled field; numbered as the toolkit's callers give them.
enum class TextFieldBezelStyle { square = 0, rounded = 1 };

class TextField : public Control {
 public:
  using Control::Control;
  std::string_view className() const override { return "NSTextField"; }

  const std::string& stringValue() const { return stringValue_; }
  // Plain text: the field's font and text colour throughout.
  void setStringValue(std::string value);
  // The text in runs of their own font and colour (a run without colour takes the text colour);
  // plain text shows as one run. Setting plain text again drops the runs.
  AttributedString attributedStringValue() const;
  void setAttributedStringValue(AttributedString value);
  bool hasAttributedValue() const { return attributed_.has_value(); }
  // The colour of the text; none: the desktop's text (or label) colour.
  const std::optional<Color>& textColor() const { return textColor_; }
  void setTextColor(std::optional<Color> color);
  const std::string& placeholderString() const { return placeholder_; }
  void setPlaceholderString(std::string placeholder);

  bool isEditable() const { return editable_; }
  void setEditable(bool editable);
  bool isSelectable() const { return selectable_ || editable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  // The sunken frame of an input field.
  bool isBezeled() const { return bezeled_; }
  void setBezeled(bool bezeled);
  TextFieldBezelStyle bezelStyle() const { return bezelStyle_; }
  void setBezelStyle(TextFieldBezelStyle style);
  // A plain one-point line around the field (without the bezel).
  bool isBordered() const { return bordered_; }
  void setBordered(bool bordered);
  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws);
  // Filled behind the text while the field draws its background; none: the desktop's field colour.
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment);
  bool usesSingleLineMode() const { return usesSingleLineMode_; }
  void setUsesSingleLineMode(bool single);
  // How a label's one line meets its width: clipped (the default) or ended with "…".
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode);

  // The text as a whole number: leading spaces, a sign and digits, 0 without digits, saturated.
  long long integerValue() const;
  void setIntegerValue(long long value) { setStringValue(std::to_string(value)); }

  // Asked before each edit of the user; null: every edit stands.
  const std::shared_ptr<Formatter>& formatter() const { return formatter_; }
  void setFormatter(std::shared_ptr<Formatter> formatter) { formatter_ = std::move(formatter); }
  bool acceptsEdit(const std::string& text) const;
  // A label: not editable, no bezel, border or background.
  bool isLabel() const { return !editable_ && !bezeled_ && !bordered_; }

  bool acceptsFirstResponder() const override { return isSelectable() && Control::acceptsFirstResponder(); }

  // The user changed the text: the view keeps it, then onTextEdited runs.
  void setOnTextEdited(std::function<void(TextField&)> edited) { onTextEdited_ = std::move(edited); }

  // Hooks of the editing session; subclasses that override them call the base for the usual handling.
  // The first change of a session.
  virtual void textDidBeginEditing() {}
  // Each change the user made; runs onTextEdited.
  virtual void textDidChange();
  // The session ended: Return sends the action, Tab and Backtab move to the next or previous key view.
  virtual void textDidEndEditing(TextMovement movement);
  // A command key; true when taken, false to let the usual handling run.
  virtual bool doCommand(TextCommand) { return false; }

  // The field holds an edit that its owner has yet to take (and that leaving the field would
  // take): a click on a button leaves such a field the keyboard. A plain field holds none.
  virtual bool holdsUnwrittenEdit() const { return false; }
  // How many of the field's edits its owner has written so far: a click that left the field the
  // keyboard for its edit, and whose action then wrote the edit, gives it the control clicked.
  virtual unsigned long editsWritten() const { return 0; }

  // The backend's side, for what the user does while the field has the keyboard.
  bool isEditing() const { return editing_; }
  void editingSessionBegan();
  void userEditedText(std::string text);
  CommandOutcome userCommand(TextCommand command);
  // The keyboard went elsewhere: the session ends with no movement. `keyboardGoesTo` is the view
  // that takes it, when the backend knows.
  void editingSessionEnded(View* keyboardGoesTo = nullptr);
  // While a session ends because the keyboard went elsewhere: the view that takes it, when known.
  View* keyboardDestination() const { return keyboardDestination_; }
  // Return as the user presses it.
  void userPressedReturn() { userCommand(TextCommand::insertNewline); }

 private:
  void endSession(TextMovement movement);

  std::string stringValue_;
  std::string placeholder_;
  std::optional<AttributedString> attributed_;
  std::optional<Color> textColor_;
  TextFieldBezelStyle bezelStyle_ = TextFieldBezelStyle::square;
  bool editable_ = true;
  bool selectable_ = true;
  bool bezeled_ = true;
  bool bordered_ = false;
  bool drawsBackground_ = true;
  bool usesSingleLineMode_ = false;
  LineBreakMode lineBreakMode_ = LineBreakMode::byClipping;
  TextAlignment alignment_ = TextAlignment::natural;
  std::optional<Color> backgroundColor_;
  std::shared_ptr<Formatter> formatter_;
  std::function<void(TextField&)> onTextEdited_;
  bool editing_ = false;
  bool changedInSession_ = false;
  View* keyboardDestination_ = nullptr;
};

// A field that shows dots in place of what is typed.
class SecureTextField : public TextField {
 public:
  using TextField::TextField;
  std::string_view className() const override { return "NSSecureTextField"; }
};

// A field for search terms: rounded, with a clear button while it holds text; measured as wide as
// it must be to show its placeholder whole.
class SearchField : public TextField {
 public:
  using TextField::TextField;
  std::string_view className() const override { return "NSSearchField"; }
};

}  // namespace pellora::platform
