#pragma once
// A label that shows a short Markdown text over several lines, in one font (bold when the text is
// a heading). Consecutive plain lines stay on their own lines. Its height follows the text at the
// width it has; its width comes from the layout.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ControlSize.h"
#include "platform/ui/TextLabel.h"
#include "toolkit/bricks/Binding.h"
#include "toolkit/bricks/BuildDirective.h"
#include "toolkit/bricks/BuildDirectiveModifiers.h"
#include "toolkit/variables/AnyReadOnlyVariable.h"

namespace pellora {

class MarkDownMultiLineLabel : public platform::View {
 public:
  explicit MarkDownMultiLineLabel(const platform::Rect& frame = platform::Rect());
  std::string_view className() const override { return "MarkDownMultiLineLabel"; }

  std::shared_ptr<platform::TextLabel> textView;
  platform::ControlSize controlSize = platform::ControlSize::regular;
  platform::Color textColor = platform::Color::labelColor();

  void setMarkdown(const std::string& markdown);
  platform::Size intrinsicContentSize() const override;
  void layout() override;
};

// Shows the variable's text as Markdown, now and on every change.
class MarkdownLabelBinding : public Binding, public Unbindable {
 public:
  MarkdownLabelBinding(std::shared_ptr<MarkDownMultiLineLabel> label, AnyReadOnlyVariable<std::string> variable)
      : label(std::move(label)), variable(std::move(variable)) {}
  std::shared_ptr<MarkDownMultiLineLabel> label;
  std::optional<AnyReadOnlyVariable<std::string>> variable;
  std::shared_ptr<Binding> activate() override;
  void unbind() override {}
};

namespace BuildDirectivesNamespace {

class StaticMarkdownLabel : public LeafCreatingBuildDirective,
                            public BuildDirectiveModifiers<StaticMarkdownLabel, MarkDownMultiLineLabel, NullBinding,
                                                           DirectiveSemantics::reference> {
 public:
  explicit StaticMarkdownLabel(std::string markdown) : markdown(std::move(markdown)) {}
  static std::shared_ptr<StaticMarkdownLabel> make(std::string markdown) {
    return std::make_shared<StaticMarkdownLabel>(std::move(markdown));
  }
  std::shared_ptr<platform::View> leaf;
  const std::string markdown;
  BuiltView buildLeaf() override;

 protected:
  std::string_view directiveName() const override { return "StaticMarkdownLabel"; }
};

class DynamicMarkdownLabel : public LeafCreatingBuildDirective,
                             public BuildDirectiveModifiers<DynamicMarkdownLabel, MarkDownMultiLineLabel,
                                                            MarkdownLabelBinding, DirectiveSemantics::reference> {
 public:
  explicit DynamicMarkdownLabel(AnyReadOnlyVariable<std::string> markdown) : markdownVariable(std::move(markdown)) {}
  static std::shared_ptr<DynamicMarkdownLabel> make(AnyReadOnlyVariable<std::string> markdown) {
    return std::make_shared<DynamicMarkdownLabel>(std::move(markdown));
  }
  std::shared_ptr<platform::View> leaf;
  const AnyReadOnlyVariable<std::string> markdownVariable;
  BuiltView buildLeaf() override;

 protected:
  std::string_view directiveName() const override { return "DynamicMarkdownLabel"; }
};

}  // namespace BuildDirectivesNamespace
}  // namespace pellora
