/*
 * Builds the editors' shared controls. Each factory makes a brick, styles it and turns off
 * autoresizing-mask translation so that constraints alone place it, then returns it to the caller.
 * Colours are derived from the parameter wall's colour on every call rather than stored.
 */
#include "views/editors/EditorControls.h"

#include <utility>

#include "platform/core/LocalizedStrings.h"
#include "platform/ui/SymbolImages.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/GroundTextColors.h"
#include "toolkit/bricks/PelloraKit.h"
#include "toolkit/bricks/SingleLineLabel.h"

namespace pellora::editorControls {

// Recomputed on each call from the wall colour, so it follows whatever that colour returns at the
// time.
platform::Color labelColor() { return GroundTextColors::label(PelloraKit::parameterWallColor()); }

platform::Color secondaryLabelColor() { return GroundTextColors::secondaryLabel(PelloraKit::parameterWallColor()); }

std::shared_ptr<SingleLineLabel> fieldLabel(const std::string& text) {
  auto label = std::make_shared<SingleLineLabel>(text);
  label->textColor = labelColor();
  label->textAlignment = platform::TextAlignment::right;
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  return label;
}

std::shared_ptr<PushButtonBrick> applyButton(std::function<void()> action) {
  // The title goes through localization under the "button label" comment.
  auto button = std::make_shared<PushButtonBrick>(platform::localized("Apply", "button label"), std::move(action));
  button->mini();
  button->setIdentifier("applyButton");
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  return button;
}

std::shared_ptr<PushButtonBrick> symbolButton(const std::string& symbol, const std::string& description,
                                              std::function<void()> action) {
  // No title, only an image, set just below.
  auto button = std::make_shared<PushButtonBrick>(std::nullopt, std::move(action));
  button->setImage(platform::systemSymbolImage(symbol, description));
  button->small();
  button->setBordered(false);
  button->setContentTintColor(labelColor());
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  return button;
}

std::shared_ptr<PushButtonBrick> resetButton(std::function<void()> action) {
  // Reuses symbolButton for size, border and tint, and adds only the identifier.
  auto button = symbolButton("arrow.triangle.2.circlepath", "refresh", std::move(action));
  button->setIdentifier("resetButton");
  return button;
}

platform::Color namedColor(const std::string& name) {
  // `named` yields an optional; when the resources have no colour by that name, system blue is
  // used instead.
  return platform::Color::named(name).value_or(platform::Color::systemBlueColor());
}

void activate(const std::vector<platform::LayoutConstraintPtr>& constraints) {
  // The priority is set on each constraint first, because the whole vector is then activated in a
  // single call.
  for (const auto& constraint : constraints) constraint->setPriority(platform::layoutPriority::defaultHigh);
  platform::LayoutConstraint::activate(constraints);
}

}  // namespace pellora::editorControls
