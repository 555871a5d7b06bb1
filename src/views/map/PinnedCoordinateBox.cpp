/*
 * Shows one pinned coordinate as a bordered view with three read-only text fields in a row: sign,
 * decimal text and hemisphere. The constructor builds the fields, sets the border on the view's
 * layer and pins the fields with constraints so that only the decimal text gives up width. draw
 * paints the text background, and while the hasText callback answers true it also paints two teal
 * shapes at the top corners. hasText is asked only when drawing, so the owner must ask for a
 * redraw when the text appears or goes.
 */
#include "views/map/PinnedCoordinateBox.h"

#include "platform/ui/Color.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/LayoutConstraint.h"
#include "toolkit/bricks/PelloraKit.h"

namespace pellora {

using platform::Color;
using platform::Rect;
using platform::TextField;

namespace {
// One line in the small system font, cut with "…" where the box is too narrow for it; read-only,
// and a Tab stop as the panel's other value fields are.
std::shared_ptr<TextField> decimalText() {
  auto field = std::make_shared<TextField>();
  field->setEditable(false);
  // Only the decimal field is selectable, so its text can be picked out of the box; the sign and
  // hemisphere labels cannot.
  field->setSelectable(true);
  field->setBordered(false);
  field->setBezeled(false);
  field->setDrawsBackground(false);
  field->setUsesSingleLineMode(true);
  field->setControlSize(platform::ControlSize::small);
  field->setFont(platform::Font::systemFont(platform::Font::smallSystemFontSize()));
  field->setLineBreakMode(platform::LineBreakMode::byTruncatingTail);
  field->setTextColor(Color::textColor());  // on the box's text background
  field->setTranslatesAutoresizingMaskIntoConstraints(false);
  return field;
}

// For the sign and hemisphere labels: small fixed text the user cannot select, named by the
// identifier given.
std::shared_ptr<TextField> smallText(const char* identifier) {
  auto field = std::make_shared<TextField>();
  field->setIdentifier(identifier);
  field->setEditable(false);
  field->setSelectable(false);
  field->setBordered(false);
  field->setBezeled(false);
  field->setDrawsBackground(false);
  field->setControlSize(platform::ControlSize::small);
  field->setFont(platform::Font::systemFont(platform::Font::smallSystemFontSize()));
  field->setTranslatesAutoresizingMaskIntoConstraints(false);
  return field;
}
}  // namespace

PinnedCoordinateBox::PinnedCoordinateBox(std::function<bool()> hasText)
    : signLabel(smallText("sign")),
      decimalField(decimalText()),
      hemisphereLabel(smallText("hemisphere")),
      hasText(std::move(hasText)) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  setWantsLayer(true);
  // The named colour when it exists, the system teal otherwise; draw picks the squares' colour the
  // same way.
  layer()->borderColor = Color::named("plrTeal").value_or(Color::systemTealColor());
  layer()->borderWidth = 1;
  layer()->cornerRadius = 5;
  signLabel->setAlignment(platform::TextAlignment::right);
  signLabel->setTextColor(Color::white());
  hemisphereLabel->setTextColor(Color::white());
  addSubview(signLabel);
  addSubview(decimalField);
  addSubview(hemisphereLabel);
  // Vertical hugging at 1000 keeps the decimal field at its text's height, so the 2-point insets
  // above and below set the box's height.
  decimalField->setContentHuggingPriority(1000, platform::Orientation::vertical);
  // The box keeps its width; the text gives way.
  decimalField->setContentCompressionResistancePriority(250, platform::Orientation::horizontal);
  // Across the box run 3 points, the 8-point sign, 12, the decimal text, 12, the 10-point
  // hemisphere and 1, so the decimal text gets the width less 46; a box 120 wide leaves it 74.
  platform::LayoutConstraint::activate({
      signLabel->leadingAnchor().constraintEqualTo(leadingAnchor(), 3),
      signLabel->widthAnchor().constraintEqualToConstant(8),
      decimalField->leadingAnchor().constraintEqualTo(signLabel->trailingAnchor(), 12),
      decimalField->topAnchor().constraintEqualTo(topAnchor(), 2),
      decimalField->bottomAnchor().constraintEqualTo(bottomAnchor(), -2),
      hemisphereLabel->leadingAnchor().constraintEqualTo(decimalField->trailingAnchor(), 12),
      hemisphereLabel->widthAnchor().constraintEqualToConstant(10),
      hemisphereLabel->trailingAnchor().constraintEqualTo(trailingAnchor(), -1),
      signLabel->centerYAnchor().constraintEqualTo(decimalField->centerYAnchor()),
      hemisphereLabel->centerYAnchor().constraintEqualTo(decimalField->centerYAnchor()),
  });
}

// The text background (white, or dark as the fields beside it), with the teal squares along the top edge (y up: at height - 18) while there is text.
void PinnedCoordinateBox::draw(const Rect&) {
  auto* context = platform::DrawingContext::current();
  // Without a current drawing context there is nothing to draw into.
  if (context == nullptr) return;
  const Rect box = bounds();
  // Saving and then restoring the state keeps the fill colour from carrying over to the squares
  // drawn after it.
  context->saveState();
  context->setFillColor(Color::textBackgroundColor());
  context->fillRect(box, context->compositingOperation());
  context->restoreState();
  if (!hasText()) return;
  const Color teal = Color::named("plrTeal").value_or(Color::systemTealColor());
  const auto resizing = PelloraKit::ResizingBehavior::fitKeepingAspect;
  // Each square is 18 by 18, one at each top corner; in a box 120 by 22 they sit at (0, 4) and
  // (102, 4).
  PelloraKit::drawLeftSignBackground(Rect(0, box.height() - 18, 18, 18), resizing, teal);
  PelloraKit::drawRightCompassBackground(Rect(box.width() - 18, box.height() - 18, 18, 18), resizing, teal);
}

}  // namespace pellora
