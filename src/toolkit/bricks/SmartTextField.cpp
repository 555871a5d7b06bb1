/*
 * Turns a platform text field into one that reports editing events to optional closures, before or
 * instead of the platform's own handling. An end of editing goes first to the Return closure, then
 * to the Tab and Backtab closures, which can stop the platform's handling. Arrow and Escape
 * commands get the same chance in doCommand. The layer border is reapplied when its colour or
 * radius is set, while borderColor and borderWidth are stroked in draw.
 */
#include "toolkit/bricks/SmartTextField.h"

#include "toolkit/bricks/LayerBorder.h"

#include "platform/ui/BezierPath.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/LayoutTypes.h"

namespace pellora {

using platform::TextMovement;

// Without autoresizing translation, the field must be placed by constraints.
SmartTextField::SmartTextField(const platform::Rect& frame) : platform::TextField(frame) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  setUsesSingleLineMode(true);
  setSelectable(true);
  setBordered(true);
  setBezeled(false);
}

void SmartTextField::setLayerBorderColor(std::optional<platform::Color> color) {
  layerBorderColor_ = std::move(color);
  updateLayerBorder();
}

void SmartTextField::setLayerCornerRadius(double radius) {
  layerCornerRadius_ = radius;
  updateLayerBorder();
}

void SmartTextField::updateLayerBorder() {
  // Changing layerBorderWidth alone does not reapply the border. The new width takes effect at the
  // next colour or radius change.
  applyLayerBorder(*this, layerBorderColor_, layerBorderWidth, layerCornerRadius_, false);
}

void SmartTextField::draw(const platform::Rect& dirtyRect) {
  platform::TextField::draw(dirtyRect);
  platform::DrawingContext* context = platform::DrawingContext::current();
  if (!borderColor || context == nullptr) return;
  context->setStrokeColor(*borderColor);
  context->setLineWidth(borderWidth);
  const platform::Rect b = bounds();
  // The rectangle is inset by half the width, so the stroke, centred on the path, stays within the
  // bounds. Width 2 on a 100 by 22 field strokes a 98 by 20 rectangle at 1,1.
  const double half = borderWidth / 2;
  context->strokePath(platform::BezierPath::rect(
      platform::Rect(b.origin.x + half, b.origin.y + half, b.size.width - borderWidth, b.size.height - borderWidth)));
}

platform::Size SmartTextField::intrinsicContentSize() const {
  // A multi-line field reports no intrinsic size at all. A single-line one takes only the
  // platform's height, leaving the width to constraints.
  if (!usesSingleLineMode()) return platform::Size{platform::noIntrinsicMetric, platform::noIntrinsicMetric};
  return platform::Size{platform::noIntrinsicMetric, platform::TextField::intrinsicContentSize().height};
}

void SmartTextField::textDidBeginEditing() {
  if (beginEditingActionFunction) beginEditingActionFunction();
  platform::TextField::textDidBeginEditing();
}

void SmartTextField::textDidChange() {
  // With callsReturnKeyFunctionOnTextHasChanged set, the return closure runs on every change,
  // before textChangedAction receives the new text.
  if (callsReturnKeyFunctionOnTextHasChanged && returnKeyActionFunction) returnKeyActionFunction();
  if (textChangedAction) textChangedAction(stringValue());
  platform::TextField::textDidChange();
}

void SmartTextField::returnIfResigning() {
  if (callsReturnKeyFunctionOnResigningFirstResponder && returnKeyActionFunction) returnKeyActionFunction();
}

void SmartTextField::textDidEndEditing(TextMovement movement) {
  // When a closure is set, Return runs it and returns early. The platform's end-of-editing
  // handling is then skipped, and returnIfResigning does not run the closure a second time.
  if (movement == TextMovement::returnKey && returnKeyActionFunction) {
    returnKeyActionFunction();
    return;
  }
  // A Tab or Backtab closure answering true skips both the resigning call and the platform's
  // handling. Answering false falls through as if no closure were set.
  if (movement == TextMovement::tab && tabBehaviour && tabBehaviour()) return;
  if (movement == TextMovement::backtab && backTabBehaviour && backTabBehaviour()) return;
  returnIfResigning();
  platform::TextField::textDidEndEditing(movement);
}

bool SmartTextField::doCommand(platform::TextCommand command) {
  // Answering true reports the command as handled and keeps it from the platform. A false answer,
  // or no closure, passes it on.
  if (command == platform::TextCommand::moveUp && upArrowBehaviour && upArrowBehaviour()) return true;
  if (command == platform::TextCommand::moveDown && downArrowBehaviour && downArrowBehaviour()) return true;
  if (command == platform::TextCommand::cancelOperation && escapeBehaviour && escapeBehaviour()) return true;
  return platform::TextField::doCommand(command);
}

bool SmartTextField::holdsUnwrittenEdit() const {
  // Without the closure, the answer is the platform field's own.
  return holdsUnwrittenEditFunction ? holdsUnwrittenEditFunction() : platform::TextField::holdsUnwrittenEdit();
}

unsigned long SmartTextField::editsWritten() const {
  return editsWrittenFunction ? editsWrittenFunction() : platform::TextField::editsWritten();
}

void SmartTextField::regular() {
  // Each size method sets the control size and the system font of that size together.
  setControlSize(platform::ControlSize::regular);
  setFont(platform::Font::systemFont(platform::ControlSize::regular));
}

void SmartTextField::small() {
  setControlSize(platform::ControlSize::small);
  setFont(platform::Font::systemFont(platform::ControlSize::small));
}

void SmartTextField::mini() {
  setControlSize(platform::ControlSize::mini);
  setFont(platform::Font::systemFont(platform::ControlSize::mini));
}

}  // namespace pellora
