/*
 * Keeps a set of keyed linear constraints, each with a relation and a priority, and solves them
 * with an incremental simplex tableau. A required equality that can be solved for one of its
 * variables without a cycle is kept as a definition outside the tableau and is evaluated when
 * read. Every other constraint is expanded through those definitions into a row that is solved for
 * a basic symbol, and columns_ records which basic rows hold each symbol. Optional constraints add
 * error symbols to a per-priority level, and the levels are minimized in map order, but only when
 * solve() runs; value() and isFree() call it first. Changing a constant shifts the constraint's
 * marker and restores feasibility with dual simplex, and generation_ counts the changes so that
 * cached definition values can be reused.
 */
#include "platform/ui/CassowarySolver.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace pellora::platform {

using solver::nearZero;
using solver::SymbolType;

namespace {
// Passed wherever no column bookkeeping is wanted: to rows that are not in the tableau yet, or
// whose columns are reindexed by insertRow or were already dropped by takeRow.
solver::RowChanges noChanges;

// How far up a variable's dependents the check for a circular definition looks before it gives up
// (and the constraint goes into the tableau instead).
constexpr int definitionSearchLimit = 64;

// Priorities at or above requiredPriority are hard constraints. Anything lower gets error symbols
// weighed in a level.
bool isRequired(double priority) { return priority >= CassowarySolver::requiredPriority; }

// Also true for a row with no cells, which is how a constraint that reduces to a bare constant
// shows up.
bool allDummies(const solver::Row& row) {
  return std::all_of(row.cells().begin(), row.cells().end(),
                     [](const solver::Cell& cell) { return cell.symbol.type == SymbolType::dummy; });
}

// Compares two weight vectors, highest level first.
bool lexicographicallyLess(const std::vector<double>& a, const std::vector<double>& b) {
  // Reads b at every index of a, so b must be at least as long. Differences within 1e-9 count as
  // ties and fall through to the next level. For example, {1, 5} against {1, 3} ties at the first
  // level and is not less at the second, so the result is false.
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] < b[i] - 1e-9) return true;
    if (a[i] > b[i] + 1e-9) return false;
  }
  return false;
}

// Moves the last element into the freed slot, so order is not kept. Only the first match goes, and
// a missing value is a no-op.
template <class Values, class T>
void eraseOne(Values& values, const T& value) {
  const auto it = std::find(values.begin(), values.end(), value);
  if (it == values.end()) return;
  *it = values.back();
  values.pop_back();
}

// The coefficient a definition gives its own variable.
double ownCoefficient(const CassowarySolver::Expression& expression, CassowarySolver::Variable variable) {
  // mayDefine allows the variable only once, so this is that term's coefficient. tryDefine skipped
  // near-zero ones, which keeps the divisions that use it away from zero.
  double coefficient = 0;
  for (const auto& term : expression.terms) {
    if (term.variable == variable) coefficient += term.coefficient;
  }
  return coefficient;
}
}  // namespace

// Keeps the column index in step with one basic row's cells.
class CassowarySolver::ColumnUpdater : public solver::RowChanges {
 public:
  // Bound to one basic row id; every cell that a row operation adds or drops is mirrored in that
  // symbol's column.
  ColumnUpdater(CassowarySolver& owner, std::uint32_t basic) : owner_(owner), basic_(basic) {}
  void added(Symbol symbol) override { owner_.columns_[symbol.id].insert(basic_); }
  void removed(Symbol symbol) override { owner_.columns_[symbol.id].erase(basic_); }

 private:
  CassowarySolver& owner_;
  std::uint32_t basic_;
};

CassowarySolver::CassowarySolver() = default;
// Ids start at 1, and an id with no row holds null, so this releases every row still pooled.
CassowarySolver::~CassowarySolver() {
  for (std::uint32_t id = 1; id < nextId_; ++id) {
    if (rows_[id] != nullptr) rowPool_.release(rows_[id]);
  }
}

// Freed ids are reused last-in first-out. Only a fresh id grows columns_ and rows_, which keeps
// both sized to nextId_.
CassowarySolver::Symbol CassowarySolver::newSymbol(SymbolType type) {
  std::uint32_t id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = nextId_++;
    columns_.ensure(id);
    rows_.ensure(id);
  }
  return Symbol{id, type};
}

// Clears only the column. Any row kept under this id must already be taken, as eliminate does. An
// invalid symbol, such as an unset tag.other, is ignored.
void CassowarySolver::freeSymbol(Symbol symbol) {
  if (!symbol.valid()) return;
  columns_[symbol.id] = Column();
  freeIds_.push_back(symbol.id);
}

CassowarySolver::Footprint CassowarySolver::footprint() const {
  Footprint footprint;
  // Ids handed out so far, less those waiting for reuse.
  footprint.symbols = nextId_ - 1 - freeIds_.size();
  footprint.rows = rowCount_;
  for (std::uint32_t id = 1; id < nextId_; ++id) {
    if (const BasicRow* basic = basicRow(id)) footprint.cells += basic->row.cells().size();
  }
  footprint.definitions = definitions_;
  return footprint;
}

// Adding and removing ------------------------------------------------------------------------------

bool CassowarySolver::addConstraint(Key key, const Expression& expression, Relation relation, double priority) {
  // Adding under a key already in use replaces that constraint. Every change bumps generation_,
  // which invalidates cached definition values.
  if (constraints_.contains(key)) removeConstraint(key);
  ++generation_;
  ConstraintInfo info{Tag{}, expression, relation, priority, 0, {}, {}};
  // Only a required equality can become a definition. One whose variables are all refused goes to
  // the tableau instead.
  if (relation == Relation::equal && isRequired(priority) && tryDefine(key, info)) return true;
  return addToTableau(key, info);
}

// Defines the first variable that mayDefine accepts. Every other nonzero variable records one more
// reference and the defined variable as a dependent. The rank is one above the highest rank among
// the defined variables it reads, and at least 1. For example, x = y + 2 with y at rank 1 gives x
// rank 2.
bool CassowarySolver::tryDefine(Key key, ConstraintInfo& info) {
  for (const Term& term : info.expression.terms) {
    if (nearZero(term.coefficient) || !mayDefine(term.variable, info.expression)) continue;
    const Variable defined = term.variable;
    int rank = 0;
    for (const Term& other : info.expression.terms) {
      if (other.variable == defined || nearZero(other.coefficient)) continue;
      VariableInfo& read = variables_[other.variable];
      ++read.references;
      read.dependents.push_back(defined);
      if (read.definition != nullptr) rank = std::max(rank, read.rank + 1);
    }
    info.defines = defined;
    ++definitions_;
    VariableInfo& variable = variables_[defined];
    // info is moved into constraints_, and the definition points at the stored copy.
    variable.definition = &constraints_.insert(key, std::move(info));
    variable.rank = std::max(rank, 1);
    return true;
  }
  return false;
}

// A variable may be defined when no tableau row and no other definition gives it a value, it
// appears once, and the definition would not read (through other definitions) anything that
// depends on it.
bool CassowarySolver::mayDefine(Variable variable, const Expression& expression) const {
  // The variable must appear in exactly one term.
  if (std::count_if(expression.terms.begin(), expression.terms.end(),
                    [&](const Term& term) { return term.variable == variable; }) != 1) {
    return false;
  }
  const VariableInfo* found = variables_.find(variable);
  // A variable never seen has no row, no definition and no dependents.
  if (found == nullptr) return true;
  const VariableInfo& info = *found;
  if (info.symbol.valid() || info.definition != nullptr) return false;
  auto read = [&](Variable candidate) {
    return std::any_of(expression.terms.begin(), expression.terms.end(),
                       [&](const Term& term) { return term.variable == candidate; });
  };
  // Walks the variables defined from this one, transitively. If y is defined from x, then defining
  // x from y would read a dependent and is refused. Once the walk passes the limit, the constraint
  // is refused as a definition too.
  absl::InlinedVector<Variable, 8> pending(info.dependents.begin(), info.dependents.end());
  int visited = 0;
  while (!pending.empty()) {
    const Variable dependent = pending.back();
    pending.pop_back();
    if (read(dependent) || ++visited > definitionSearchLimit) return false;
    const auto& next = variables_.at(dependent).dependents;
    pending.insert(pending.end(), next.begin(), next.end());
  }
  return true;
}

bool CassowarySolver::addToTableau(Key key, ConstraintInfo& info) {
  // createRow also fills info.tag with the marker and the error symbols.
  Row row = createRow(info, info.tag);
  Symbol subject = chooseSubject(row, info.tag);
  // Without a subject, a row of dummies alone says a constant equals zero. A nonzero constant
  // contradicts the required constraints already held, so the row is refused. A zero constant is
  // redundant and is kept under its dummy marker.
  if (!subject.valid() && allDummies(row)) {
    if (!nearZero(row.constant())) {
      releaseRow(info);
      return false;
    }
    subject = info.tag.marker;
  }
  if (!subject.valid()) {
    // No subject can enter directly, so a phase-one solve with an artificial variable decides
    // whether the row can hold.
    if (!addWithArtificialVariable(row)) {
      releaseRow(info);
      optimized_ = false;
      return false;
    }
  } else {
    // Solved for its subject, the row replaces that symbol in every other row and level before it
    // is stored, so no parametric row holds a basic symbol.
    row.solveFor(subject, noChanges);
    substitute(subject, row);
    insertRow(subject, std::move(row));
  }
  // Recording readers lets a change to any definition this row expanded take the constraint out
  // and rebuild it.
  for (const Variable variable : info.expanded) variables_.at(variable).readers.push_back(key);
  constraints_.insert(key, std::move(info));
  // Optimized at once: left for later, many additions pile up degenerate pivots through shared
  // symbols (equal widths across a form) that one at a time cost a step or two each.
  optimized_ = false;
  solve();
  return true;
}

// Replaces defined variables by their definitions until only undefined leaves remain, and adds the
// definitions' constants into constant. For a definition a*v + rest + c = 0 and weight k on v,
// factor = -k/a. With x - y - 2 = 0 and 3x, the factor is -3, so 3x becomes 3y with 6 added to the
// constant.
CassowarySolver::Leaves CassowarySolver::expand(const Expression& expression, double& constant,
                                                Expanded* expanded) const {
  Leaves leaves;
  // Defined variables wait, highest rank first, so that each is expanded once with all its weight.
  // Both lists stay short: a definition reads one to three variables.
  struct Waiting {
    int rank;
    Variable variable;
    double coefficient;
  };
  absl::InlinedVector<Waiting, 4> waiting;
  auto take = [&](Variable variable, double coefficient) {
    const VariableInfo* found = variables_.find(variable);
    if (found == nullptr || found->definition == nullptr) {
      const auto leaf = std::find_if(leaves.begin(), leaves.end(), [&](const auto& l) { return l.first == variable; });
      if (leaf != leaves.end()) {
        leaf->second += coefficient;
      } else {
        leaves.emplace_back(variable, coefficient);
      }
    } else {
      const auto held =
          std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& w) { return w.variable == variable; });
      if (held != waiting.end()) {
        held->coefficient += coefficient;
      } else {
        waiting.push_back({found->rank, variable, coefficient});
      }
    }
  };
  for (const Term& term : expression.terms) take(term.variable, term.coefficient);
  while (!waiting.empty()) {
    // A definition reads only lower ranks, so by the time the highest rank is popped, every
    // contribution to it has been gathered. Ties on rank go by variable so the order stays fixed.
    const auto highest = std::max_element(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
      return std::pair(a.rank, a.variable) < std::pair(b.rank, b.variable);
    });
    const Variable variable = highest->variable;
    const double coefficient = highest->coefficient;
    *highest = waiting.back();
    waiting.pop_back();
    if (expanded != nullptr) expanded->push_back(variable);
    const ConstraintInfo& definition = *variables_.at(variable).definition;
    const double factor = -coefficient / ownCoefficient(definition.expression, variable);
    constant += factor * definition.expression.constant;
    for (const Term& term : definition.expression.terms) {
      if (term.variable != variable) take(term.variable, factor * term.coefficient);
    }
  }
  // Sorting by variable fixes the order in which createRow inserts the leaves.
  std::sort(leaves.begin(), leaves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return leaves;
}

// Builds the tableau row for a constraint: leaves that are basic are replaced by their rows, then
// the marker and error symbols for its relation and priority are added.
CassowarySolver::Row CassowarySolver::createRow(ConstraintInfo& info, Tag& tag) {
  double constant = info.expression.constant;
  const Leaves leaves = expand(info.expression, constant, &info.expanded);
  std::sort(info.expanded.begin(), info.expanded.end());
  info.expanded.erase(std::unique(info.expanded.begin(), info.expanded.end()), info.expanded.end());
  Row row(constant);
  row.reserve(leaves.size() + 2);  // its variables, a marker and an error
  for (const auto& [variable, coefficient] : leaves) {
    if (nearZero(coefficient)) continue;
    VariableInfo& leaf = variables_[variable];
    // The first row to use a variable gives it an external symbol.
    if (!leaf.symbol.valid()) leaf.symbol = newSymbol(SymbolType::external);
    // uses counts the rows that read the variable; releaseRow frees its symbol when the count
    // reaches zero.
    ++leaf.uses;
    info.leaves.push_back(variable);
    // A basic leaf is swapped for its row, so the new row holds only parametric symbols.
    if (const BasicRow* basic = basicRow(leaf.symbol.id)) {
      row.insert(basic->row, coefficient, noChanges);
    } else {
      row.insert(leaf.symbol, coefficient, noChanges);
    }
  }
  const bool optional = !isRequired(info.priority);
  // The first optional constraint at a priority creates its level. constraints counts members so
  // that releaseRow can drop an empty level.
  Level* level = optional ? &levels_[info.priority] : nullptr;
  if (level) ++level->constraints;
  if (info.relation == Relation::equal) {
    if (optional) {
      // An optional equality gets a plus and a minus error, each weighed 1 in its level, so a miss
      // in either direction costs its size. The plus error is the marker.
      const Symbol plus = newSymbol(SymbolType::error);
      const Symbol minus = newSymbol(SymbolType::error);
      tag = Tag{plus, minus, -1.0};
      row.insert(plus, -1.0, noChanges);
      row.insert(minus, 1.0, noChanges);
      level->row.insert(plus, 1.0);
      level->row.insert(minus, 1.0);
    } else {
      // A required equality gets a dummy as its marker. The dummy lets removal and constant
      // changes find the row, and a nonzero dummy row signals a contradiction.
      const Symbol dummy = newSymbol(SymbolType::dummy);
      tag = Tag{dummy, Symbol{}, 1.0};
      row.insert(dummy, 1.0, noChanges);
    }
  } else {
    // A lessOrEqual slack enters with +1 and any other relation with -1. An optional inequality
    // also gets an error of opposite sign, weighed 1, which takes up any violation.
    const double coefficient = info.relation == Relation::lessOrEqual ? 1.0 : -1.0;
    const Symbol slack = newSymbol(SymbolType::slack);
    tag = Tag{slack, Symbol{}, coefficient};
    row.insert(slack, coefficient, noChanges);
    if (optional) {
      const Symbol error = newSymbol(SymbolType::error);
      tag.other = error;
      row.insert(error, -coefficient, noChanges);
      level->row.insert(error, 1.0);
    }
  }
  // Keeps the row constant nonnegative. A restricted subject with a negative coefficient then
  // starts feasible.
  if (row.constant() < 0) row.reverseSign();
  return row;
}

CassowarySolver::Symbol CassowarySolver::chooseSubject(const Row& row, const Tag& tag) const {
  // A free variable that no other row holds costs no substitution; any free variable will do.
  Symbol external;
  for (const solver::Cell& cell : row.cells()) {
    if (cell.symbol.type != SymbolType::external) continue;
    if (column(cell.symbol).empty()) return cell.symbol;
    if (!external.valid()) external = cell.symbol;
  }
  if (external.valid()) return external;
  // With the constant nonnegative, a negative coefficient gives the solved marker a nonnegative
  // value.
  if (tag.marker.restricted() && row.coefficientFor(tag.marker) < 0) return tag.marker;
  if (tag.other.restricted() && row.coefficientFor(tag.other) < 0) return tag.other;
  // Invalid means no subject; addToTableau then falls back to an artificial variable.
  return Symbol{};
}

// Phase one. The row is stored under a fresh slack, and a copy of it is minimized as the
// objective. substitute keeps that copy current through artificial_ while pivots run. The
// constraint can hold only if the objective reaches zero.
bool CassowarySolver::addWithArtificialVariable(const Row& row) {
  const Symbol artificial = newSymbol(SymbolType::slack);
  insertRow(artificial, row);
  artificial_ = std::make_unique<Row>(row);
  optimize(*artificial_);
  const bool success = nearZero(artificial_->constant());
  artificial_.reset();

  bool entered = true;
  if (basicRow(artificial.id) != nullptr) {
    Row basic = takeRow(artificial.id);
    // An empty row means the artificial stands alone at zero; taking the row already removes it.
    if (!basic.cells().empty()) {
      Symbol entering;
      for (const solver::Cell& cell : basic.cells()) {
        // The artificial must leave the basis through a restricted symbol. If the row has none,
        // the addition fails.
        if (cell.symbol.restricted()) {
          entering = cell.symbol;
          break;
        }
      }
      if (entering.valid()) {
        basic.solveFor(artificial, entering, noChanges);
        substitute(entering, basic);
        insertRow(entering, std::move(basic));
      } else {
        entered = false;
      }
    }
  }
  // Holders are copied first, because removing the artificial from a row edits the column being
  // walked.
  std::vector<std::uint32_t> holders;
  column(artificial).forEach([&](std::uint32_t id) { holders.push_back(id); });
  for (const std::uint32_t id : holders) {
    ColumnUpdater updater(*this, id);
    rows_[id]->row.remove(artificial, updater);
  }
  for (auto& [priority, level] : levels_) level.row.remove(artificial);
  freeSymbol(artificial);
  return success && entered;
}

// Undoes createRow. It takes the error weights out of the level, eliminates the markers, drops an
// emptied level, and frees leaf symbols that no row uses any more.
void CassowarySolver::releaseRow(const ConstraintInfo& info) {
  // This must come before eliminate: an error that is still basic is subtracted as its row.
  removeErrorEffects(info.tag.marker, info.priority);
  removeErrorEffects(info.tag.other, info.priority);
  eliminate(info.tag.marker);
  freeSymbol(info.tag.marker);
  if (info.tag.other.valid()) {
    eliminate(info.tag.other);
    freeSymbol(info.tag.other);
  }
  if (!isRequired(info.priority)) {
    const auto level = levels_.find(info.priority);
    if (level != levels_.end() && --level->second.constraints == 0) levels_.erase(level);
  }
  for (const Variable variable : info.leaves) {
    VariableInfo& leaf = variables_.at(variable);
    if (--leaf.uses > 0) continue;
    const Symbol symbol = leaf.symbol;
    // The symbol is cleared on the variable before it goes, so the variable holds no freed id.
    leaf.symbol = Symbol{};
    eliminate(symbol);
    freeSymbol(symbol);
    forgetIfUnused(variable);
  }
}

// Bookkeeping goes only when no row, definition, dependent or reader refers to the variable any
// more.
void CassowarySolver::forgetIfUnused(Variable variable) {
  const VariableInfo* info = variables_.find(variable);
  if (info == nullptr) return;
  if (info->uses == 0 && info->references == 0 && info->definition == nullptr && info->dependents.empty() &&
      info->readers.empty()) {
    variables_.erase(variable);
  }
}

// Takes away the weight 1 that createRow gave an error in its level. A basic error appears there
// through its row, so the row is subtracted.
void CassowarySolver::removeErrorEffects(Symbol symbol, double priority) {
  if (symbol.type != SymbolType::error) return;
  Level& level = levels_[priority];
  if (const BasicRow* basic = basicRow(symbol.id)) {
    level.row.insert(basic->row, -1.0);
  } else {
    level.row.insert(symbol, -1.0);
  }
}

// Takes a symbol out of the tableau: a basic one loses its row, a parametric one is pivoted into
// the basis through the row that keeps the others feasible, and that row is dropped.
void CassowarySolver::eliminate(Symbol symbol) {
  if (!symbol.valid()) return;
  if (basicRow(symbol.id) != nullptr) {
    takeRow(symbol.id);
    return;
  }
  const std::uint32_t leaving = markerLeavingRow(symbol);
  // No row holds the symbol, so only the levels can still weigh it.
  if (leaving == 0) {
    for (auto& [priority, level] : levels_) level.row.remove(symbol);
    return;
  }
  const Symbol leavingSymbol = rows_[leaving]->symbol;
  Row row = takeRow(leaving);
  // The leaving row, solved for the symbol, replaces it everywhere and is then dropped rather than
  // reinserted.
  row.solveFor(leavingSymbol, symbol, noChanges);
  substitute(symbol, row);
}

void CassowarySolver::removeConstraint(Key key) {
  if (!constraints_.contains(key)) return;
  ++generation_;
  ConstraintInfo info = constraints_.take(key);
  // defines holds the defined variable. It is zero when the constraint went into the tableau.
  if (info.defines != 0) {
    removeDefinition(info);
  } else {
    removeFromTableau(key, info);
  }
}

void CassowarySolver::removeFromTableau(Key key, ConstraintInfo& info) {
  // The key leaves the readers lists first, so that forgetIfUnused can drop variables that only
  // this constraint expanded.
  for (const Variable variable : info.expanded) eraseOne(variables_.at(variable).readers, key);
  releaseRow(info);
  for (const Variable variable : info.expanded) forgetIfUnused(variable);
  // Removing markers may have left restricted rows negative; those are repaired before the next
  // solve.
  if (!infeasible_.empty()) dualOptimize();
  optimized_ = false;
}

// Tableau constraints that read a definition are taken out around a change of it, then put back.
std::vector<CassowarySolver::Taken> CassowarySolver::takeReaders(Variable variable) {
  std::vector<Taken> taken;
  // Copied, because removeFromTableau erases keys from this very list.
  const auto readers = variables_.at(variable).readers;
  for (const Key reader : readers) {
    ConstraintInfo info = constraints_.take(reader);
    removeFromTableau(reader, info);
    taken.push_back(Taken{reader, std::move(info.expression), info.relation, info.priority});
  }
  return taken;
}

// Re-adds each taken constraint through addConstraint and returns false if any is refused. added
// collects the keys that held.
bool CassowarySolver::putBack(const std::vector<Taken>& taken, std::vector<Key>* added) {
  bool held = true;
  for (const Taken& constraint : taken) {
    if (addConstraint(constraint.key, constraint.expression, constraint.relation, constraint.priority)) {
      if (added != nullptr) added->push_back(constraint.key);
    } else {
      held = false;
    }
  }
  return held;
}

// Readers come out while the definition still exists, since their rows were built from it. They go
// back after it is gone, so they are then expanded without it.
void CassowarySolver::removeDefinition(ConstraintInfo& info) {
  const Variable defined = info.defines;
  const std::vector<Taken> taken = takeReaders(defined);
  for (const Term& term : info.expression.terms) {
    if (term.variable == defined || nearZero(term.coefficient)) continue;
    VariableInfo& read = variables_.at(term.variable);
    --read.references;
    eraseOne(read.dependents, defined);
    forgetIfUnused(term.variable);
  }
  VariableInfo& variable = variables_.at(defined);
  variable.definition = nullptr;
  variable.rank = 0;
  forgetIfUnused(defined);
  --definitions_;
  putBack(taken, nullptr);
}

bool CassowarySolver::hasConstraint(Key key) const { return constraints_.contains(key); }

bool CassowarySolver::changeConstant(Key key, double constant) {
  ConstraintInfo* found = constraints_.find(key);
  if (found == nullptr) return false;
  const double delta = constant - found->expression.constant;
  // An unchanged constant leaves the solution as it is and keeps generation_ unchanged.
  if (delta == 0) return true;
  ++generation_;
  if (found->defines != 0) return changeDefinition(key, constant);

  // The shift starts from an optimal tableau, so dual simplex only has to restore feasibility.
  solve();
  ConstraintInfo& info = *found;
  info.expression.constant = constant;
  bool contradiction = false;
  applyShift(info.tag, delta, contradiction);
  if (!contradiction && dualOptimize()) return true;

  // The constraint cannot hold any more: go back to the solution that held, then let a fresh
  // addition refuse it.
  info.expression.constant -= delta;
  bool ignored = false;
  applyShift(info.tag, -delta, ignored);
  // The failed dualOptimize cleared the queue, so after reverting the shift, every negative
  // restricted row is queued again.
  for (std::uint32_t id = 1; id < nextId_; ++id) {
    const BasicRow* basic = basicRow(id);
    if (basic && basic->symbol.restricted() && basic->row.constant() < 0) infeasible_.push_back(basic->symbol);
  }
  dualOptimize();
  // The constraint is removed and then added with its new constant. If that addition is refused,
  // the key no longer exists.
  ConstraintInfo copy = info;
  copy.expression.constant = constant;
  removeConstraint(key);
  return addConstraint(key, copy.expression, copy.relation, copy.priority);
}

// A definition's new constant moves its variable; constraints that took the definition into their
// rows are made again from it.
bool CassowarySolver::changeDefinition(Key key, double constant) {
  const Variable defined = constraints_.at(key).defines;
  const double old = constraints_.at(key).expression.constant;
  const std::vector<Taken> taken = takeReaders(defined);
  constraints_.at(key).expression.constant = constant;
  std::vector<Key> added;
  // Every reader held with the new constant.
  if (putBack(taken, &added)) return true;
  // Back to the old constant with every reader in place; then the definition, made afresh with the
  // new constant, may be refused.
  for (const Key reader : added) removeConstraint(reader);
  constraints_.at(key).expression.constant = old;
  putBack(taken, nullptr);
  ConstraintInfo copy = constraints_.at(key);
  copy.expression.constant = constant;
  removeConstraint(key);
  return addConstraint(key, copy.expression, copy.relation, copy.priority);
}

// Changing the expression's constant by delta is the same as shifting the marker symbol: rows
// that hold the marker move with it.
void CassowarySolver::applyShift(const Tag& tag, double delta, bool& contradiction) {
  const Symbol marker = tag.marker;
  // A basic marker moves its own row's constant by -delta times its coefficient. A dummy left
  // nonzero means a required equality can no longer hold.
  if (BasicRow* basic = basicRow(marker.id)) {
    const double constant = basic->row.add(-delta * tag.markerCoefficient);
    if (marker.type == SymbolType::dummy && !nearZero(constant)) contradiction = true;
    if (marker.restricted() && constant < 0) infeasible_.push_back(marker);
    return;
  }
  // A parametric marker moves every row that holds it by its coefficient there times delta times
  // the marker's coefficient. Rows that turn negative are queued for dual simplex.
  column(marker).forEach([&](std::uint32_t id) {
    BasicRow& holder = (*rows_[id]);
    const double coefficient = holder.row.coefficientFor(marker);
    const double constant = holder.row.add(coefficient * delta * tag.markerCoefficient);
    if (holder.symbol.restricted() && constant < 0) infeasible_.push_back(holder.symbol);
    if (holder.symbol.type == SymbolType::dummy && !nearZero(constant)) contradiction = true;
  });
}

// The tableau -------------------------------------------------------------------------------------

void CassowarySolver::insertRow(Symbol basic, Row row) {
  // Indexes every cell under the new basic id. A slot that already holds a row is reused without
  // changing the row count.
  for (const solver::Cell& cell : row.cells()) columns_[cell.symbol.id].insert(basic.id);
  BasicRow*& stored = rows_[basic.id];
  if (stored == nullptr) {
    ++rowCount_;
    stored = rowPool_.make(BasicRow{basic, std::move(row)});
  } else {
    *stored = BasicRow{basic, std::move(row)};
  }
}

// The row must exist. Its cells leave the column index before it is returned.
CassowarySolver::Row CassowarySolver::takeRow(std::uint32_t basicId) {
  Row row = std::move(rows_[basicId]->row);
  rowPool_.release(rows_[basicId]);
  rows_[basicId] = nullptr;
  --rowCount_;
  for (const solver::Cell& cell : row.cells()) columns_[cell.symbol.id].erase(basicId);
  return row;
}

void CassowarySolver::substitute(Symbol symbol, const Row& row) {
  // The column is moved out first, because the updater erases this symbol from each holder and
  // would otherwise edit the set being walked.
  const Column holders = std::move(columns_[symbol.id]);
  columns_[symbol.id] = Column();
  holders.forEach([&](std::uint32_t id) {
    BasicRow& holder = (*rows_[id]);
    ColumnUpdater updater(*this, id);
    // Rows for which Row::substitute returns false are skipped.
    if (!holder.row.substitute(symbol, row, updater)) return;
    // A restricted basic symbol driven negative is queued for dualOptimize.
    if (holder.symbol.restricted() && holder.row.constant() < 0) infeasible_.push_back(holder.symbol);
  });
  for (auto& [priority, level] : levels_) level.row.substitute(symbol, row);
  if (artificial_) artificial_->substitute(symbol, row, noChanges);
}

// The leaving row is solved for the entering symbol, replaces it in every other row and level, and
// is stored under the entering symbol.
void CassowarySolver::pivot(std::uint32_t leavingId, Symbol entering) {
  const Symbol leaving = (*rows_[leavingId]).symbol;
  Row row = takeRow(leavingId);
  row.solveFor(leaving, entering, noChanges);
  substitute(entering, row);
  insertRow(entering, std::move(row));
}

CassowarySolver::BasicRow* CassowarySolver::basicRow(std::uint32_t id) const {
  // Ids beyond rows_ read as having no row.
  return id < rows_.size() ? rows_[id] : nullptr;
}

// Optimizing ----------------------------------------------------------------------------------------

void CassowarySolver::solve() {
  // Lazy: a solve runs only after something cleared optimized_. The generation bump makes cached
  // definition values recompute.
  if (optimized_) return;
  optimizeLevels();
  optimized_ = true;
  ++generation_;
}

std::vector<const solver::ObjectiveRow*> CassowarySolver::objective() const {
  std::vector<const solver::ObjectiveRow*> rows;
  rows.reserve(levels_.size());
  // One pointer per level, in levels_ order.
  for (const auto& [priority, level] : levels_) rows.push_back(&level.row);
  return rows;
}

// Primal simplex over all levels together. It stops when no symbol lowers a level, or when no row
// bounds the entering symbol.
void CassowarySolver::optimizeLevels() {
  for (;;) {
    const Symbol entering = levelEnteringSymbol();
    if (!entering.valid()) return;
    const std::uint32_t leaving = leavingRow(entering);
    if (leaving == 0) return;
    pivot(leaving, entering);
  }
}

// The lowest-numbered symbol that lowers the highest level it weighs on (Bland's rule per level),
// from the symbols each level keeps as lowering it.
solver::Symbol CassowarySolver::levelEnteringSymbol() const {
  for (auto level = levels_.begin(); level != levels_.end(); ++level) {
    for (const auto& [id, type] : level->second.row.lowering()) {
      const Symbol candidate{id, type};
      // A symbol with any weight in an earlier level is skipped. Those levels are already minimal,
      // so moving it there could only make them worse.
      const bool weighsHigher = std::any_of(levels_.begin(), level, [&](const auto& above) {
        return !nearZero(above.second.row.coefficientFor(candidate));
      });
      if (!weighsHigher) return candidate;
    }
  }
  return Symbol{};
}

// Minimizes a single row. It is used for the artificial objective in phase one.
void CassowarySolver::optimize(const Row& objective) {
  for (;;) {
    const Symbol entering = enteringSymbol(objective);
    if (!entering.valid()) return;
    const std::uint32_t leaving = leavingRow(entering);
    if (leaving == 0) return;  // unbounded: cannot happen, every error is bounded below by zero
    pivot(leaving, entering);
  }
}

// The lowest-numbered restricted symbol that lowers the row (Bland's rule).
solver::Symbol CassowarySolver::enteringSymbol(const Row& objective) const {
  for (const solver::Cell& cell : objective.cells()) {
    if (cell.symbol.restricted() && cell.coefficient < 0) return cell.symbol;
  }
  return Symbol{};
}

// Ratio test over the restricted basic rows that hold the entering symbol with a negative
// coefficient; external rows are unbounded and skipped. The smallest -constant/coefficient wins,
// and a tie goes to the lower id. For example, constant 4 with coefficient -2 (ratio 2) beats
// constant 3 with coefficient -1 (ratio 3). It returns 0 when no row qualifies.
std::uint32_t CassowarySolver::leavingRow(Symbol entering) const {
  double best = std::numeric_limits<double>::max();
  std::uint32_t bestId = 0;
  column(entering).forEach([&](std::uint32_t id) {
    const BasicRow& holder = (*rows_[id]);
    if (holder.symbol.type == SymbolType::external) return;
    const double coefficient = holder.row.coefficientFor(entering);
    if (coefficient >= 0) return;
    const double ratio = -holder.row.constant() / coefficient;
    if (ratio < best || (ratio == best && id < bestId)) {
      best = ratio;
      bestId = id;
    }
  });
  return bestId;
}

// Picks the row to pivot through when removing a marker. A dummy row comes first, then the
// smallest ratio among negative coefficients, then among positive ones, then the lowest external
// row. It returns 0 when no row holds the marker.
std::uint32_t CassowarySolver::markerLeavingRow(Symbol marker) const {
  const double max = std::numeric_limits<double>::max();
  double r1 = max;
  double r2 = max;
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  std::uint32_t third = 0;
  std::uint32_t dummy = 0;
  column(marker).forEach([&](std::uint32_t id) {
    const BasicRow& holder = (*rows_[id]);
    const double coefficient = holder.row.coefficientFor(marker);
    if (coefficient == 0) return;
    // A required equality that duplicates another is a row of dummies alone; pivoting through it
    // leaves every other row as it was, where any other row would put a nonzero into it.
    if (holder.symbol.type == SymbolType::dummy) {
      if (dummy == 0 || id < dummy) dummy = id;
      return;
    }
    if (holder.symbol.type == SymbolType::external) {
      if (third == 0 || id < third) third = id;
    } else if (coefficient < 0) {
      const double ratio = -holder.row.constant() / coefficient;
      if (ratio < r1 || (ratio == r1 && id < first)) {
        r1 = ratio;
        first = id;
      }
    } else {
      const double ratio = holder.row.constant() / coefficient;
      if (ratio < r2 || (ratio == r2 && id < second)) {
        r2 = ratio;
        second = id;
      }
    }
  });
  if (dummy != 0) return dummy;
  if (first != 0) return first;
  if (second != 0) return second;
  return third;
}

bool CassowarySolver::dualOptimize() {
  while (!infeasible_.empty()) {
    // Highest id first, whatever order the rows were found in, so that a solve does not depend on
    // how the column index happens to be laid out.
    const auto highest = std::max_element(infeasible_.begin(), infeasible_.end(),
                                          [](Symbol a, Symbol b) { return a.id < b.id; });
    const Symbol leaving = *highest;
    *highest = infeasible_.back();
    infeasible_.pop_back();
    const BasicRow* basic = basicRow(leaving.id);
    // Queue entries can be stale: the symbol may have left the basis, been freed and reused, or
    // been repaired by an earlier pivot.
    if (basic == nullptr || basic->symbol.type != leaving.type || basic->row.constant() >= 0 ||
        nearZero(basic->row.constant())) {
      continue;
    }
    const Symbol entering = dualEnteringSymbol(basic->row);
    // No symbol can enter, so the row cannot be made nonnegative. The queue is emptied and the
    // failure is returned to the caller.
    if (!entering.valid()) {
      infeasible_.clear();
      return false;
    }
    pivot(leaving.id, entering);
  }
  return true;
}

// The symbol whose weight per unit of the infeasible row is lowest, compared level by level.
solver::Symbol CassowarySolver::dualEnteringSymbol(const Row& row) const {
  const std::vector<const solver::ObjectiveRow*> levels = objective();
  Symbol best;
  std::vector<double> bestRatio;
  std::vector<double> ratio(levels.size());
  for (const solver::Cell& cell : row.cells()) {
    // Only non-dummy symbols with a positive coefficient can raise the row's constant by entering.
    if (cell.symbol.type == SymbolType::dummy || cell.coefficient <= 0) continue;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      ratio[i] = levels[i]->coefficientFor(cell.symbol) / cell.coefficient;
    }
    // The first candidate is taken outright, so the empty bestRatio is never compared.
    if (!best.valid() || lexicographicallyLess(ratio, bestRatio)) {
      best = cell.symbol;
      bestRatio = ratio;
    }
  }
  return best;
}

// Reading the solution ------------------------------------------------------------------------------

bool CassowarySolver::objectiveIsZeroFor(Symbol symbol) const {
  for (const auto& [priority, level] : levels_) {
    if (!nearZero(level.row.coefficientFor(symbol))) return false;
  }
  return true;
}

bool CassowarySolver::contains(Variable variable) const { return variables_.contains(variable); }

// A parametric symbol is zero, and so is a variable with no symbol; a basic one reads its row's
// constant.
double CassowarySolver::tableauValue(const VariableInfo& info) const {
  if (!info.symbol.valid()) return 0;
  const BasicRow* basic = basicRow(info.symbol.id);
  return basic != nullptr ? basic->row.constant() : 0;
}

// Reading is logically const: the solution is what it is; the tableau only gets there lazily.
double CassowarySolver::value(Variable variable) const { return value(variable, 0); }

// otherwise is returned for variables the solver has never seen.
double CassowarySolver::value(Variable variable, double otherwise) const {
  const_cast<CassowarySolver*>(this)->solve();
  const VariableInfo* found = variables_.find(variable);
  if (found == nullptr) return otherwise;
  if (found->definition == nullptr) return tableauValue(*found);
  // Definitions read definitions: evaluated depth first, each once per generation.
  absl::InlinedVector<std::pair<Variable, const VariableInfo*>, 8> pending{{variable, found}};
  while (!pending.empty()) {
    const auto [current, info] = pending.back();
    if (info->cachedAt == generation_) {
      pending.pop_back();
      continue;
    }
    const ConstraintInfo& definition = *info->definition;
    bool ready = true;
    double sum = definition.expression.constant;
    for (const Term& term : definition.expression.terms) {
      if (term.variable == current) continue;
      const VariableInfo& read = variables_.at(term.variable);
      if (read.definition == nullptr) {
        sum += term.coefficient * tableauValue(read);
      } else if (read.cachedAt == generation_) {
        sum += term.coefficient * read.cached;
      } else {
        ready = false;
        pending.emplace_back(term.variable, &read);
      }
    }
    if (!ready) continue;
    info->cached = -sum / ownCoefficient(definition.expression, current);
    info->cachedAt = generation_;
    pending.pop_back();
  }
  return found->cached;
}

bool CassowarySolver::isFree(Variable variable) const {
  const_cast<CassowarySolver*>(this)->solve();
  const VariableInfo* found = variables_.find(variable);
  // A variable that is unknown, or that no row holds, is bound by nothing.
  if (found == nullptr) return true;
  const VariableInfo& info = *found;
  if (info.definition == nullptr) {
    if (!info.symbol.valid()) return true;
    const BasicRow* basic = basicRow(info.symbol.id);
    return basic == nullptr || rowIsFree(basic->row);  // a parametric free variable: nothing holds it
  }
  // A defined variable is as free as what its definition reads.
  double constant = 0;
  // Expanding the single term 1*variable writes the defined variable in terms of its leaves.
  const auto leaves = expand(Expression{{{variable, 1}}, 0}, constant, nullptr);
  Row row(constant);
  for (const auto& [leafVariable, coefficient] : leaves) {
    if (nearZero(coefficient)) continue;
    const VariableInfo& leaf = variables_.at(leafVariable);
    // A leaf without a symbol is in no row, so the variable can move through it.
    if (!leaf.symbol.valid()) return true;
    if (const BasicRow* basic = basicRow(leaf.symbol.id)) {
      row.insert(basic->row, coefficient, noChanges);
    } else {
      row.insert(leaf.symbol, coefficient, noChanges);
    }
  }
  return rowIsFree(row);
}

// A row is free if some symbol in it can move without cost: an external one always, or a
// restricted one that no level weighs and no zero-valued row blocks. Dummies are fixed at zero and
// never count.
bool CassowarySolver::rowIsFree(const Row& row) const {
  for (const solver::Cell& cell : row.cells()) {
    if (cell.symbol.type == SymbolType::dummy) continue;
    if (cell.symbol.type == SymbolType::external) return true;
    if (!objectiveIsZeroFor(cell.symbol)) continue;
    // A restricted parameter that no level weighs can grow unless a row already at zero stops it.
    bool blocked = false;
    column(cell.symbol).forEach([&](std::uint32_t id) {
      const BasicRow& holder = (*rows_[id]);
      if (holder.symbol.restricted() && nearZero(holder.row.constant()) && holder.row.coefficientFor(cell.symbol) < 0) {
        blocked = true;
      }
    });
    if (!blocked) return true;
  }
  return false;
}

}  // namespace pellora::platform
