/*
 * Applies the three kinds of decorator to a freshly built view. A code block runs at once in the
 * build-and-layout phase, and otherwise joins the assembly's deferred list. Each auto-layout
 * decorator acts only in build-and-layout: it lets its closure fill a constraint maker for the
 * view, then installs the constraints on the view or on its superview.
 */
#include "toolkit/bricks/Decorator.h"

#include "platform/core/Log.h"

namespace pellora {

void CodeBlockDecorator::apply(const std::shared_ptr<platform::View>& view, const BindingPtr& binding,
                               Assembly* assembly, CodeExecutionPhase, std::vector<CodeBlock>& assemblyBlocks) {
  // A missing view stops the program before either branch, so every deferred block carries a view.
  if (view == nullptr) platform::fatal("CodeBlockDecorator applied without a view", "BuildDirectivesCore");
  if (codeBlockExecution == CodeExecutionPhase::buildAndLayout) {
    codeBlockExecutable->execute(*view, binding.get(), assembly);
  } else {
    assemblyBlocks.push_back(CodeBlock{codeBlockExecution, codeBlockExecutable, view, binding});
  }
}

void ApplyToSelfAutoLayoutDecorator::apply(const std::shared_ptr<platform::View>& view, const BindingPtr&, Assembly*,
                                           CodeExecutionPhase codePhase, std::vector<CodeBlock>&) {
  // In any other phase, or without a view, no constraints are made, and this decorator defers
  // nothing.
  if (codePhase != CodeExecutionPhase::buildAndLayout || view == nullptr) return;
  LayoutConstraintMaker maker(*view);
  autoLayoutClosure(maker);
  view->addConstraints(maker.constraints());
}

void ApplyToSuperViewAutoLayoutDecorator::apply(const std::shared_ptr<platform::View>& view, const BindingPtr&,
                                                Assembly*, CodeExecutionPhase codePhase, std::vector<CodeBlock>&) {
  if (codePhase != CodeExecutionPhase::buildAndLayout || view == nullptr) return;
  platform::View* superview = view->superview();
  if (superview == nullptr) {
    // Unlike the self variant, a missing superview is fatal rather than skipped.
    platform::fatal("ApplyToSuperViewAutoLayoutDecorator needs a view with a superview", "BuildDirectivesCore");
  }
  LayoutConstraintMaker maker(*view);
  autoLayoutClosure(maker);
  superview->addConstraints(maker.constraints());
}

}  // namespace pellora
