#pragma once
// Something a directive applies to its view once the view exists: styling, constraints, or a code
// block that runs at once or is kept by the assembly for a later phase.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "toolkit/bricks/CodeBlock.h"
#include "toolkit/bricks/LayoutConstraintMaker.h"

namespace pellora {

class Decorator {
 public:
  virtual ~Decorator() = default;
  // `assemblyBlocks` is the assembly's list of deferred code blocks, appended to in place.
  virtual void apply(const std::shared_ptr<platform::View>& view, const BindingPtr& binding, Assembly* assembly,
                     CodeExecutionPhase codePhase, std::vector<CodeBlock>& assemblyBlocks) = 0;
};

using DecoratorPtr = std::shared_ptr<Decorator>;

// Runs its code at once when its phase is build-and-layout; otherwise hands it to the assembly.
class CodeBlockDecorator : public Decorator {
 public:
  CodeBlockDecorator(CodeExecutionPhase codeBlockExecution, CodeBlockExecutablePtr codeBlockExecutable)
      : codeBlockExecutable(std::move(codeBlockExecutable)), codeBlockExecution(codeBlockExecution) {}

  // The phase given here is not used: the decorator's own phase decides.
  void apply(const std::shared_ptr<platform::View>& view, const BindingPtr& binding, Assembly* assembly,
             CodeExecutionPhase codePhase, std::vector<CodeBlock>& assemblyBlocks) override;

  const CodeBlockExecutablePtr codeBlockExecutable;
  const CodeExecutionPhase codeBlockExecution;
};

using AutoLayoutClosure = std::function<void(LayoutConstraintMaker&)>;

// Constraints on the view, made while building and installed on the view itself.
class ApplyToSelfAutoLayoutDecorator : public Decorator {
 public:
  explicit ApplyToSelfAutoLayoutDecorator(AutoLayoutClosure autoLayoutClosure)
      : autoLayoutClosure(std::move(autoLayoutClosure)) {}
  void apply(const std::shared_ptr<platform::View>& view, const BindingPtr& binding, Assembly* assembly,
             CodeExecutionPhase codePhase, std::vector<CodeBlock>& assemblyBlocks) override;

  const AutoLayoutClosure autoLayoutClosure;
};

// Constraints on the view, made while building and installed on its superview, which must exist.
class ApplyToSuperViewAutoLayoutDecorator : public Decorator {
 public:
  explicit ApplyToSuperViewAutoLayoutDecorator(AutoLayoutClosure autoLayoutClosure)
      : autoLayoutClosure(std::move(autoLayoutClosure)) {}
  void apply(const std::shared_ptr<platform::View>& view, const BindingPtr& binding, Assembly* assembly,
             CodeExecutionPhase codePhase, std::vector<CodeBlock>& assemblyBlocks) override;

  const AutoLayoutClosure autoLayoutClosure;
};

}  // namespace pellora
