/*
 * Activation of the two label bindings, and the leaf builders of the label directives. Static
 * labels build a standard label from the localized title with no binding; the right-aligned and
 * multiline variants restyle that same field. Dynamic labels build an empty label together with a
 * binding that, once activated, writes each value of the title variable into it.
 */
#include "toolkit/bricks/LabelDirectives.h"

#include "platform/core/LocalizedStrings.h"
#include "platform/core/Log.h"
#include "toolkit/bricks/StandardLabel.h"

namespace pellora {

std::shared_ptr<Binding> SingleLineLabelBinding::activate() {
  // A missing label or variable stops the program. The listener holds the label weakly, so the
  // variable does not keep a discarded label alive.
  if (!brick || !variable) platform::fatal("SingleLineLabelBinding: label or variable missing");
  variable->addHotListener([weakLabel = std::weak_ptr<SingleLineLabel>(brick)](const std::string& text) {
    if (auto label = weakLabel.lock()) label->setStringValue(text);
  });
  return shared_from_this();
}

std::shared_ptr<Binding> NSTextFieldReadOnlyBinding::activate() {
  if (!field || !variable) platform::fatal("NSTextFieldReadOnlyBinding: field or variable missing");
  variable->addHotListener([weakField = std::weak_ptr<platform::TextField>(field)](const std::string& text) {
    if (auto shown = weakField.lock()) shown->setStringValue(text);
  });
  return shared_from_this();
}

namespace BuildDirectivesNamespace {

BuiltView StaticLabel::buildLeaf() { return {nullptr, standardLabel(platform::localized(title, "Label title"))}; }

BuiltView RightAlignedStaticLabel::buildLeaf() {
  BuiltView built = StaticLabel::buildLeaf();
  // The static cast relies on the base build returning a text field.
  std::static_pointer_cast<platform::TextField>(built.view)->setAlignment(platform::TextAlignment::right);
  return built;
}

BuiltView MultilineText::buildLeaf() {
  BuiltView built = StaticLabel::buildLeaf();
  auto field = std::static_pointer_cast<platform::TextField>(built.view);
  field->setUsesSingleLineMode(false);
  // A horizontal compression resistance of 250 lets the layout narrow the field, so the text wraps
  // instead of widening its container.
  field->setContentCompressionResistancePriority(250, platform::Orientation::horizontal);
  return built;
}

BuiltView DynamicSingleLineLabel::buildLeaf() {
  // Starts empty; its text comes only from the binding.
  auto label = std::make_shared<SingleLineLabel>("");
  return {std::make_shared<SingleLineLabelBinding>(label, titleVariable), label};
}

BuiltView DynamicLabel::buildLeaf() {
  auto field = standardLabel("");
  return {std::make_shared<NSTextFieldReadOnlyBinding>(field, titleVariable), field};
}

}  // namespace BuildDirectivesNamespace
}  // namespace pellora
