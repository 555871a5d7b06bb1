#pragma once
// The toolkit's editable text field. What the user does reaches closures: each change of the text,
// Return, the start of editing, Tab, Backtab, the up and down arrows and Escape (each of the keys
// may be taken over by its closure). It can stroke a one-colour border of its own and show a layer
// border with rounded corners.
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/TextField.h"
#include "toolkit/bricks/BrickType.h"

namespace pellora {

class SmartTextField : public platform::TextField, public BrickType {
 public:
  explicit SmartTextField(const platform::Rect& frame = platform::Rect());

  // Stroked inside the bounds after the field draws; none: no border.
  std::optional<platform::Color> borderColor;
  double borderWidth = 1.0;
  const std::optional<platform::Color>& layerBorderColor() const { return layerBorderColor_; }
  // Applies the layer border at once.
  void setLayerBorderColor(std::optional<platform::Color> color);
  double layerBorderWidth = 1.0;
  double layerCornerRadius() const { return layerCornerRadius_; }
  // Applies the layer border at once.
  void setLayerCornerRadius(double radius);

  std::function<void(const std::string&)> textChangedAction;
  std::function<void()> returnKeyActionFunction;
  std::function<void()> beginEditingActionFunction;
  // Each answers true when it handled the key.
  std::function<bool()> backTabBehaviour;
  std::function<bool()> upArrowBehaviour;
  std::function<bool()> downArrowBehaviour;
  std::function<bool()> tabBehaviour;
  std::function<bool()> escapeBehaviour;
  // Whether the field holds an edit that leaving it has yet to write; none: it holds none.
  std::function<bool()> holdsUnwrittenEditFunction;
  // How many of its edits have been written; none: none.
  std::function<unsigned long()> editsWrittenFunction;
  // Also run the return closure when editing ends other than by Return, or on every change.
  bool callsReturnKeyFunctionOnResigningFirstResponder = false;
  bool callsReturnKeyFunctionOnTextHasChanged = false;

  void draw(const platform::Rect& dirtyRect) override;
  platform::Size intrinsicContentSize() const override;

  void textDidBeginEditing() override;
  void textDidChange() override;
  void textDidEndEditing(platform::TextMovement movement) override;
  bool doCommand(platform::TextCommand command) override;
  bool holdsUnwrittenEdit() const override;
  unsigned long editsWritten() const override;

  // Control size and its system font.
  void regular();
  void small() override;
  void mini() override;

 private:
  void updateLayerBorder();
  void returnIfResigning();

  std::optional<platform::Color> layerBorderColor_;
  double layerCornerRadius_ = 4.0;
};

}  // namespace pellora
