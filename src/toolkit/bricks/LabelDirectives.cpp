#include "toolkit/bricks/LabelDirectives.h"

#include "platform/core/LocalizedStrings.h"
#include "platform/core/Log.h"
#include "toolkit/bricks/StandardLabel.h"

namespace pellora {

std::shared_ptr<Binding> SingleLineLabelBinding::activate() {
  if (!brick || !variable) platform::fatal("SingleLineLabelBinding: label or variable missing");
  auto self = std::static_pointer_cast<SingleLineLabelBinding>(shared_from_this());
  variable->addHotListener([self](const std::string& text) { self->brick->setStringValue(text); });
  return self;
}

std::shared_ptr<Binding> NSTextFieldReadOnlyBinding::activate() {
  if (!field || !variable) platform::fatal("NSTextFieldReadOnlyBinding: field or variable missing");
  auto self = std::static_pointer_cast<NSTextFieldReadOnlyBinding>(shared_from_this());
  variable->addHotListener([self](const std::string& text) { self->field->setStringValue(text); });
  return self;
}

namespace BuildDirectivesNamespace {

BuiltView StaticLabel::buildLeaf() { return {nullptr, standardLabel(platform::localized(title, "Label title"))}; }

BuiltView RightAlignedStaticLabel::buildLeaf() {
  BuiltView built = StaticLabel::buildLeaf();
  std::static_pointer_cast<platform::TextField>(built.view)->setAlignment(platform::TextAlignment::right);
  return built;
}

BuiltView MultilineText::buildLeaf() {
  BuiltView built = StaticLabel::buildLeaf();
  auto field = std::static_pointer_cast<platform::TextField>(built.view);
  field->setUsesSingleLineMode(false);
  field->setContentCompressionResistancePriority(250, platform::Orientation::horizontal);
  return built;
}

BuiltView DynamicSingleLineLabel::buildLeaf() {
  auto label = std::make_shared<SingleLineLabel>("");
  return {std::make_shared<SingleLineLabelBinding>(label, titleVariable), label};
}

BuiltView DynamicLabel::buildLeaf() {
  auto field = standardLabel("");
  return {std::make_shared<NSTextFieldReadOnlyBinding>(field, titleVariable), field};
}

}  // namespace BuildDirectivesNamespace
}  // namespace pellora
