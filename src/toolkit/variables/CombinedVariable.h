#pragma once
// A variable derived from two others: every assignment to either source evaluates the expression
// once and tells the combined variable's listeners; the value is evaluated afresh at every read.
#include <functional>
#include <memory>
#include <utility>

#include "toolkit/variables/ChangeListeners.h"
#include "toolkit/variables/ReadOnlyVariableType.h"

namespace pellora {

template <typename T, typename A, typename B>
class CombinedVariable : public ReadOnlyVariableType<T> {
 public:
  // Takes the two variables themselves, not their values.
  using Expression = std::function<T(const A& first, const B& second)>;

  CombinedVariable(std::shared_ptr<A> firstVariable, std::shared_ptr<B> secondVariable, Expression expression)
      : state(std::make_shared<State>(std::move(firstVariable), std::move(secondVariable), std::move(expression))) {
    // The sources reach the combined state weakly: it lives as long as this variable, without a cycle.
    const std::weak_ptr<State> weakState = state;
    auto sourceChanged = [weakState](const auto&) {
      if (const auto strong = weakState.lock()) strong->changeListeners.notify(strong->evaluate());
    };
    state->first->addColdListener(sourceChanged);
    state->second->addColdListener(sourceChanged);
  }
  CombinedVariable(const CombinedVariable&) = delete;
  CombinedVariable& operator=(const CombinedVariable&) = delete;

  T value() const override { return state->evaluate(); }
  void addHotListener(Listener<T> listener) override { state->changeListeners.add(std::move(listener))(value()); }
  void addColdListener(Listener<T> listener) override { state->changeListeners.add(std::move(listener)); }

 private:
  struct State {
    State(std::shared_ptr<A> first, std::shared_ptr<B> second, Expression expression)
        : first(std::move(first)), second(std::move(second)), expression(std::move(expression)) {}
    T evaluate() const { return expression(*first, *second); }

    ChangeListeners<T> changeListeners;
    const std::shared_ptr<A> first;
    const std::shared_ptr<B> second;
    const Expression expression;
  };

  std::shared_ptr<State> state;
};

}  // namespace pellora
