#pragma once
// What connects a built view to its variable. The assembly activates each binding once the whole
// tree is built; bindings that can let go of their variable again are also unbindable.
#include <memory>

namespace pellora {

class Binding : public std::enable_shared_from_this<Binding> {
 public:
  virtual ~Binding() = default;
  // Starts following the variable; answers the binding itself (callers may ignore it).
  virtual std::shared_ptr<Binding> activate() = 0;
};

using BindingPtr = std::shared_ptr<Binding>;

class Unbindable {
 public:
  virtual ~Unbindable() = default;
  virtual void unbind() = 0;
};

// The binding kind of directives that bind nothing (walls, dividers, labels, buttons): such a
// directive builds its view with no binding at all.
class NullBinding : public Binding {
 public:
  std::shared_ptr<Binding> activate() override { return shared_from_this(); }
};

}  // namespace pellora
