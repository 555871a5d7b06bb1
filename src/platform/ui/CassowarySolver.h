#pragma once
// An incremental Cassowary solver (dual and primal simplex over a tableau of restricted and free
// symbols). Optional constraints are ranked by priority level by level: the objective is a list of
// rows, one per priority in use, compared lexicographically, so one constraint of a higher priority
// outweighs any number of lower ones. Required constraints (priority 1000 and above) must hold;
// one that cannot is refused and the solver stays as it was.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/SolverRow.h"

namespace pellora::platform {

class CassowarySolver {
 public:
  using Variable = std::uint64_t;
  using Key = const void*;

  struct Term {
    Variable variable;
    double coefficient;
  };
  // Σ coefficient × variable + constant, related to zero.
  struct Expression {
    std::vector<Term> terms;
    double constant = 0;
  };
  enum class Relation { lessOrEqual, equal, greaterOrEqual };

  static constexpr double requiredPriority = 1000;

  CassowarySolver();
  ~CassowarySolver();
  CassowarySolver(const CassowarySolver&) = delete;
  CassowarySolver& operator=(const CassowarySolver&) = delete;

  // False (and nothing added) when a required constraint contradicts the required ones already held.
  bool addConstraint(Key key, const Expression& expression, Relation relation, double priority);
  void removeConstraint(Key key);
  bool hasConstraint(Key key) const;
  // Moves the expression's constant, re-solving from the current solution. False when a required
  // constraint can no longer hold: it is then no longer in the solver.
  bool changeConstant(Key key, double constant);

  // Whether some constraint in the solver names the variable.
  bool contains(Variable variable) const;
  double value(Variable variable) const;
  // Whether the variable can change without changing any priority level's error: the solution is
  // not unique along it. A variable no constraint names is free.
  bool isFree(Variable variable) const;

  std::size_t constraintCount() const { return constraints_.size(); }

 private:
  using Symbol = solver::Symbol;
  using Row = solver::Row;
  struct Tag {
    Symbol marker;
    Symbol other;
    double markerCoefficient = 0;
  };
  struct ConstraintInfo {
    Tag tag;
    Expression expression;
    Relation relation;
    double priority;
  };
  struct BasicRow {
    Symbol symbol;
    Row row;
  };
  struct VariableInfo {
    Symbol symbol;
    int uses = 0;
  };
  struct Level {
    Row row;
    int constraints = 0;
  };
  class ColumnUpdater;

  Symbol newSymbol(solver::SymbolType type);
  Row createRow(const ConstraintInfo& info, Tag& tag);
  Symbol chooseSubject(const Row& row, const Tag& tag) const;
  bool addWithArtificialVariable(const Row& row);
  void releaseRow(const ConstraintInfo& info);
  void releaseVariables(const Expression& expression);
  void removeErrorEffects(Symbol symbol, double priority);
  void eliminate(Symbol symbol);

  void insertRow(Symbol basic, Row row);
  Row takeRow(std::uint64_t basicId);
  void substitute(Symbol symbol, const Row& row);
  void pivot(std::uint64_t leavingId, Symbol entering);
  void applyShift(const Tag& tag, double delta, bool& contradiction);

  std::vector<const Row*> objective() const;
  void optimize(const std::vector<const Row*>& objective);
  void optimize() { optimize(objective()); }
  bool dualOptimize();
  Symbol enteringSymbol(const std::vector<const Row*>& objective) const;
  Symbol dualEnteringSymbol(const Row& row) const;
  std::uint64_t leavingRow(Symbol entering) const;
  std::uint64_t markerLeavingRow(Symbol marker) const;
  // The basic symbols whose rows hold the symbol now, each once; the column is tidied on the way.
  std::vector<std::uint64_t> holders(Symbol symbol);
  const std::vector<std::uint64_t>& column(Symbol symbol) const;
  bool objectiveIsZeroFor(Symbol symbol) const;

  std::unordered_map<Key, ConstraintInfo> constraints_;
  std::unordered_map<Variable, VariableInfo> variables_;
  std::unordered_map<std::uint64_t, BasicRow> rows_;
  // For each symbol id, basic symbols whose rows may hold it. Entries are only ever appended:
  // readers check them against the rows (a row may have dropped the symbol, or appear twice).
  std::vector<std::vector<std::uint64_t>> columns_;
  std::map<double, Level, std::greater<double>> levels_;
  std::unique_ptr<Row> artificial_;
  std::vector<Symbol> infeasible_;
  std::uint64_t nextId_ = 1;
};

}  // namespace pellora::platform
