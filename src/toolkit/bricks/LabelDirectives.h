/*
 * Declares the label bindings, the single-line label's style modifiers and the label directives. A
 * static directive builds its field in buildLeaf and pairs it with a null binding. The dynamic
 * directives build their view together with a binding that ties it to the title variable; the
 * binding holds both the view and the variable until it is activated. The modifiers are templates
 * limited to directives whose view type derives from SingleLineLabel, and each adds one style
 * closure.
 */
#pragma once
// The label directives: fixed localized titles (plain, right-aligned or wrapping to the width the
// layout gives) and labels whose text follows a string variable, shown as the variable holds it.
// Their modifiers change them in place.
#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "toolkit/bricks/Binding.h"
#include "toolkit/bricks/BuildDirective.h"
#include "toolkit/bricks/BuildDirectiveModifiers.h"
#include "toolkit/bricks/SingleLineLabel.h"
#include "toolkit/variables/AnyReadOnlyVariable.h"

namespace pellora {

// Sets the label's text from the variable, now and on every change.
class SingleLineLabelBinding : public Binding, public Unbindable {
 public:
  SingleLineLabelBinding(std::shared_ptr<SingleLineLabel> label, AnyReadOnlyVariable<std::string> variable)
      : brick(std::move(label)), variable(std::move(variable)) {}
  // Held strongly here; activation hands the listener only a weak pointer to it.
  std::shared_ptr<SingleLineLabel> brick;
  // The constructor always fills this; activation still checks it and stops the program if it is
  // empty.
  std::optional<AnyReadOnlyVariable<std::string>> variable;
  std::shared_ptr<Binding> activate() override;
  // Unbinding does nothing. The listener is not removed from the variable, and it reaches the
  // label only through its weak capture.
  void unbind() override {}
};

// Sets a plain label field's text from the variable, at once, now and on every change.
class NSTextFieldReadOnlyBinding : public Binding, public Unbindable {
 public:
  NSTextFieldReadOnlyBinding(std::shared_ptr<platform::TextField> field, AnyReadOnlyVariable<std::string> variable)
      : field(std::move(field)), variable(std::move(variable)) {}
  std::shared_ptr<Binding> activate() override;
  void unbind() override {}

 private:
  std::shared_ptr<platform::TextField> field;
  std::optional<AnyReadOnlyVariable<std::string>> variable;
};

// The single-line label's own modifiers, for any directive that builds one.
template <class Directive>
  requires std::derived_from<typename Directive::View, SingleLineLabel>
std::shared_ptr<Directive> rightAligned(std::shared_ptr<Directive> directive) {
  // Each modifier sets one label property inside the directive's style closure and returns what
  // style returns.
  return directive->style([](SingleLineLabel& label) { label.textAlignment = platform::TextAlignment::right; });
}
template <class Directive>
  requires std::derived_from<typename Directive::View, SingleLineLabel>
std::shared_ptr<Directive> centered(std::shared_ptr<Directive> directive) {
  return directive->style([](SingleLineLabel& label) { label.textAlignment = platform::TextAlignment::center; });
}
template <class Directive>
  requires std::derived_from<typename Directive::View, SingleLineLabel>
std::shared_ptr<Directive> truncateMiddle(std::shared_ptr<Directive> directive) {
  return directive->style(
      [](SingleLineLabel& label) { label.lineBreakMode = platform::LineBreakMode::byTruncatingMiddle; });
}

namespace BuildDirectivesNamespace {

// The title is localized only when the leaf is built; the subclasses restyle the field this
// builds.
class StaticLabel : public LeafCreatingBuildDirective,
                    public BuildDirectiveModifiers<StaticLabel, platform::TextField, NullBinding,
                                                   DirectiveSemantics::reference> {
 public:
  explicit StaticLabel(std::string title) : title(std::move(title)) {}
  static std::shared_ptr<StaticLabel> make(std::string title) { return std::make_shared<StaticLabel>(std::move(title)); }
  std::shared_ptr<platform::View> leaf;
  const std::string title;
  BuiltView buildLeaf() override;

 protected:
  // Each subclass overrides this so it reports its own name.
  std::string_view directiveName() const override { return "StaticLabel"; }
};

class RightAlignedStaticLabel : public StaticLabel {
 public:
  using StaticLabel::StaticLabel;
  // make is typed to return StaticLabel, so callers hold the subclass through the base; buildLeaf
  // is virtual, so the override still runs.
  static std::shared_ptr<StaticLabel> make(std::string title) {
    return std::make_shared<RightAlignedStaticLabel>(std::move(title));
  }
  BuiltView buildLeaf() override;

 protected:
  std::string_view directiveName() const override { return "RightAlignedStaticLabel"; }
};

// Wraps to the width its layout gives it instead of widening its container.
class MultilineText : public StaticLabel {
 public:
  using StaticLabel::StaticLabel;
  // As with RightAlignedStaticLabel, the subclass is returned as a StaticLabel.
  static std::shared_ptr<StaticLabel> make(std::string title) { return std::make_shared<MultilineText>(std::move(title)); }
  BuiltView buildLeaf() override;

 protected:
  std::string_view directiveName() const override { return "MultilineText"; }
};

// Builds a SingleLineLabel whose text follows the variable through a SingleLineLabelBinding.
class DynamicSingleLineLabel
    : public LeafCreatingBuildDirective,
      public BuildDirectiveModifiers<DynamicSingleLineLabel, SingleLineLabel, SingleLineLabelBinding,
                                     DirectiveSemantics::reference> {
 public:
  explicit DynamicSingleLineLabel(AnyReadOnlyVariable<std::string> title) : titleVariable(std::move(title)) {}
  static std::shared_ptr<DynamicSingleLineLabel> make(AnyReadOnlyVariable<std::string> title) {
    return std::make_shared<DynamicSingleLineLabel>(std::move(title));
  }
  std::shared_ptr<platform::View> leaf;
  const AnyReadOnlyVariable<std::string> titleVariable;
  BuiltView buildLeaf() override;

 protected:
  std::string_view directiveName() const override { return "DynamicSingleLineLabel"; }
};

// Like DynamicSingleLineLabel, but builds a standard label field bound through
// NSTextFieldReadOnlyBinding.
class DynamicLabel : public LeafCreatingBuildDirective,
                     public BuildDirectiveModifiers<DynamicLabel, platform::TextField, NSTextFieldReadOnlyBinding,
                                                    DirectiveSemantics::reference> {
 public:
  explicit DynamicLabel(AnyReadOnlyVariable<std::string> title) : titleVariable(std::move(title)) {}
  static std::shared_ptr<DynamicLabel> make(AnyReadOnlyVariable<std::string> title) {
    return std::make_shared<DynamicLabel>(std::move(title));
  }
  std::shared_ptr<platform::View> leaf;
  const AnyReadOnlyVariable<std::string> titleVariable;
  BuiltView buildLeaf() override;

 protected:
  std::string_view directiveName() const override { return "DynamicLabel"; }
};

}  // namespace BuildDirectivesNamespace
}  // namespace pellora
