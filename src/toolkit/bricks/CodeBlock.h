#pragma once
// A deferred piece of build code and the record the assembly keeps of it: the code, its phase,
// and the built view (with its binding) it works on, kept alive for the life of the assembly.
#include <memory>

#include "platform/ui/View.h"
#include "toolkit/bricks/Binding.h"
#include "toolkit/bricks/CodeExecutionPhase.h"

namespace pellora {

class Assembly;

class CodeBlockExecutable {
 public:
  virtual ~CodeBlockExecutable() = default;
  virtual void execute(platform::View& view, Binding* binding, Assembly* assembly) const = 0;
};

using CodeBlockExecutablePtr = std::shared_ptr<const CodeBlockExecutable>;

struct CodeBlock {
  CodeExecutionPhase phase;
  CodeBlockExecutablePtr executable;
  std::shared_ptr<platform::View> view;
  BindingPtr binding;
};

}  // namespace pellora
