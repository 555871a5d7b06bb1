#pragma once
// An incremental Cassowary solver (dual and primal simplex over a tableau of restricted and free
// symbols). Optional constraints are ranked by priority level by level: the objective is a list of
// rows, one per priority in use, compared lexicographically, so one constraint of a higher priority
// outweighs any number of lower ones. Required constraints (priority 1000 and above) must hold;
// one that cannot is refused and the solver stays as it was.
//
// Scale: a required equality that can give one of its variables a value (a variable no tableau row
// names, and none of whose dependents it would read) becomes that variable's definition and stays
// out of the tableau; chains of positions (each top below the previous bottom) then cost one short
// definition each instead of ever longer rows. Constraints that read a defined variable take its
// definition into their row. Removals and changes of definitions are optimized once, when a value
// is next read. Symbols, rows and column entries go when their constraints go; symbol ids are reused.
// A level's objective names every error symbol of its level, so it is hashed: a change costs what
// the changing row holds. Where the column index could choose (which row leaves, which infeasible
// row goes first), the choice is by symbol id, so a solve does not depend on the index's layout.
#include <absl/container/inlined_vector.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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
  // Σ coefficient × variable + constant, related to zero. A required equality defines, when it
  // can, the first of its terms that may be defined, so callers list preferred subjects first.
  struct Expression {
    absl::InlinedVector<Term, 3> terms;  // a layout constraint names one to three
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
  // The same, or otherwise when no constraint names the variable.
  double value(Variable variable, double otherwise) const;
  // Whether the variable can change without changing any priority level's error: the solution is
  // not unique along it. A variable no constraint names is free.
  bool isFree(Variable variable) const;

  std::size_t constraintCount() const { return constraints_.size(); }
  // Moves with every change and every solve: values read at one generation hold while it stays.
  std::uint64_t generation() const { return generation_; }
  // What the solver holds now, for tests and benchmarks: symbols in use, tableau rows and cells,
  // definitions kept outside the tableau.
  struct Footprint {
    std::size_t symbols = 0;
    std::size_t rows = 0;
    std::size_t cells = 0;
    std::size_t definitions = 0;
  };
  Footprint footprint() const;

 private:
  using Symbol = solver::Symbol;
  using Row = solver::Row;
  struct Tag {
    Symbol marker;
    Symbol other;
    double markerCoefficient = 0;
  };
  using Expanded = absl::InlinedVector<Variable, 2>;
  struct ConstraintInfo {
    Tag tag;
    Expression expression;
    Relation relation;
    double priority;
    // A definition: the variable it gives a value to (0 for a tableau constraint).
    Variable defines = 0;
    // A tableau constraint: the variables its row names, and the defined variables it read.
    absl::InlinedVector<Variable, 3> leaves;
    Expanded expanded;
  };
  struct BasicRow {
    Symbol symbol;
    Row row;
  };
  // What reading a value needs comes first, within one cache line.
  struct VariableInfo {
    Symbol symbol;               // valid while some tableau row was made from it
    const ConstraintInfo* definition = nullptr;  // the definition that gives its value
    mutable double cached = 0;
    mutable std::uint64_t cachedAt = 0;
    int uses = 0;                // tableau constraints naming it
    int references = 0;          // definitions whose right side names it
    int rank = 0;                // defined: above every defined variable its definition reads
    absl::InlinedVector<Variable, 1> dependents;  // defined variables whose definitions name it
    absl::InlinedVector<Key, 1> readers;  // tableau constraints that took its definition into their rows
  };
  struct Level {
    solver::ObjectiveRow row;
    int constraints = 0;
  };
  class ColumnUpdater;

  Symbol newSymbol(solver::SymbolType type);
  void freeSymbol(Symbol symbol);
  bool addToTableau(Key key, ConstraintInfo& info);
  bool tryDefine(Key key, ConstraintInfo& info);
  bool mayDefine(Variable variable, const Expression& expression) const;
  void removeDefinition(ConstraintInfo& info);
  bool changeDefinition(Key key, double constant);
  void removeFromTableau(Key key, ConstraintInfo& info);
  struct Taken {
    Key key;
    Expression expression;
    Relation relation;
    double priority;
  };
  std::vector<Taken> takeReaders(Variable variable);
  // Adds the constraints again; false when a required one no longer fits (the others are added).
  bool putBack(const std::vector<Taken>& taken, std::vector<Key>* added);
  void forgetIfUnused(Variable variable);
  // The expression with defined variables replaced by their definitions, as variable coefficients
  // in variable order.
  using Leaves = absl::InlinedVector<std::pair<Variable, double>, 4>;
  Leaves expand(const Expression& expression, double& constant, Expanded* expanded) const;

  Row createRow(ConstraintInfo& info, Tag& tag);
  Symbol chooseSubject(const Row& row, const Tag& tag) const;
  bool addWithArtificialVariable(const Row& row);
  void releaseRow(const ConstraintInfo& info);
  void removeErrorEffects(Symbol symbol, double priority);
  void eliminate(Symbol symbol);

  void insertRow(Symbol basic, Row row);
  Row takeRow(std::uint32_t basicId);
  void substitute(Symbol symbol, const Row& row);
  void pivot(std::uint32_t leavingId, Symbol entering);
  void applyShift(const Tag& tag, double delta, bool& contradiction);

  // Optimizes the objective if a change since the last time may have left it above its minimum.
  void solve();
  std::vector<const solver::ObjectiveRow*> objective() const;
  // Minimizes one row alone (the artificial variable's).
  void optimize(const Row& objective);
  void optimizeLevels();
  Symbol levelEnteringSymbol() const;
  bool dualOptimize();
  Symbol enteringSymbol(const Row& objective) const;
  Symbol dualEnteringSymbol(const Row& row) const;
  std::uint32_t leavingRow(Symbol entering) const;
  std::uint32_t markerLeavingRow(Symbol marker) const;
  using Column = solver::Column;
  const Column& column(Symbol symbol) const { return columns_[symbol.id]; }
  bool objectiveIsZeroFor(Symbol symbol) const;
  bool rowIsFree(const Row& row) const;
  BasicRow* basicRow(std::uint32_t id) const;
  double tableauValue(const VariableInfo& info) const;

  // Looked up by key and variable only, never walked. Open addressing keeps a lookup to a cache line or
  // two, and a table of keys and pointers stays small: in a large window the solver's cost is mostly
  // misses.
  solver::StableMap<Key, ConstraintInfo> constraints_;
  solver::IdBlockMap<VariableInfo> variables_;
  // By symbol id: the row of each basic symbol, and the basic symbols whose rows name each symbol.
  solver::SymbolTable<BasicRow*> rows_;
  solver::RecordPool<BasicRow> rowPool_;
  std::size_t rowCount_ = 0;
  solver::SymbolTable<Column> columns_;
  std::vector<std::uint32_t> freeIds_;
  std::map<double, Level, std::greater<double>> levels_;
  std::unique_ptr<Row> artificial_;
  std::vector<Symbol> infeasible_;
  std::uint32_t nextId_ = 1;
  std::size_t definitions_ = 0;
  bool optimized_ = true;
  // Bumped by every change; cached values of defined variables are good for one generation.
  std::uint64_t generation_ = 1;
};

}  // namespace pellora::platform
