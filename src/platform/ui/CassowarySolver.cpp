#include "platform/ui/CassowarySolver.h"

#include <algorithm>
#include <limits>

namespace pellora::platform {

using solver::nearZero;
using solver::SymbolType;

namespace {
solver::RowChanges noChanges;

bool isRequired(double priority) { return priority >= CassowarySolver::requiredPriority; }

bool allDummies(const solver::Row& row) {
  return std::all_of(row.cells().begin(), row.cells().end(),
                     [](const solver::Cell& cell) { return cell.symbol.type == SymbolType::dummy; });
}

// Compares two weight vectors, highest level first.
bool lexicographicallyLess(const std::vector<double>& a, const std::vector<double>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] < b[i] - 1e-9) return true;
    if (a[i] > b[i] + 1e-9) return false;
  }
  return false;
}
}  // namespace

// Keeps the column index in step with one basic row's cells.
class CassowarySolver::ColumnUpdater : public solver::RowChanges {
 public:
  ColumnUpdater(CassowarySolver& owner, std::uint64_t basic) : owner_(owner), basic_(basic) {}
  void added(Symbol symbol) override { owner_.columns_[symbol.id].push_back(basic_); }

 private:
  CassowarySolver& owner_;
  std::uint64_t basic_;
};

CassowarySolver::CassowarySolver() = default;
CassowarySolver::~CassowarySolver() = default;

CassowarySolver::Symbol CassowarySolver::newSymbol(SymbolType type) {
  if (columns_.size() <= nextId_) columns_.resize(nextId_ + 1024);
  return Symbol{nextId_++, type};
}

const std::vector<std::uint64_t>& CassowarySolver::column(Symbol symbol) const { return columns_[symbol.id]; }

std::vector<std::uint64_t> CassowarySolver::holders(Symbol symbol) {
  std::vector<std::uint64_t>& entries = columns_[symbol.id];
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](std::uint64_t id) {
                                 const auto basic = rows_.find(id);
                                 return basic == rows_.end() || basic->second.row.coefficientFor(symbol) == 0;
                               }),
                entries.end());
  return entries;
}

bool CassowarySolver::addConstraint(Key key, const Expression& expression, Relation relation, double priority) {
  if (constraints_.count(key) != 0) removeConstraint(key);
  ConstraintInfo info{Tag{}, expression, relation, priority};
  Row row = createRow(info, info.tag);
  Symbol subject = chooseSubject(row, info.tag);
  if (!subject.valid() && allDummies(row)) {
    if (!nearZero(row.constant())) {
      releaseRow(info);
      return false;
    }
    subject = info.tag.marker;
  }
  if (!subject.valid()) {
    if (!addWithArtificialVariable(row)) {
      releaseRow(info);
      optimize();
      return false;
    }
  } else {
    row.solveFor(subject, noChanges);
    substitute(subject, row);
    insertRow(subject, std::move(row));
  }
  constraints_.emplace(key, std::move(info));
  optimize();
  return true;
}

CassowarySolver::Row CassowarySolver::createRow(const ConstraintInfo& info, Tag& tag) {
  Row row(info.expression.constant);
  for (const Term& term : info.expression.terms) {
    if (nearZero(term.coefficient)) continue;
    VariableInfo& variable = variables_[term.variable];
    if (!variable.symbol.valid()) variable.symbol = newSymbol(SymbolType::external);
    ++variable.uses;
    const auto basic = rows_.find(variable.symbol.id);
    if (basic != rows_.end()) {
      row.insert(basic->second.row, term.coefficient, noChanges);
    } else {
      row.insert(variable.symbol, term.coefficient, noChanges);
    }
  }
  const bool optional = !isRequired(info.priority);
  Level* level = optional ? &levels_[info.priority] : nullptr;
  if (level) ++level->constraints;
  if (info.relation == Relation::equal) {
    if (optional) {
      const Symbol plus = newSymbol(SymbolType::error);
      const Symbol minus = newSymbol(SymbolType::error);
      tag = Tag{plus, minus, -1.0};
      row.insert(plus, -1.0, noChanges);
      row.insert(minus, 1.0, noChanges);
      level->row.insert(plus, 1.0, noChanges);
      level->row.insert(minus, 1.0, noChanges);
    } else {
      const Symbol dummy = newSymbol(SymbolType::dummy);
      tag = Tag{dummy, Symbol{}, 1.0};
      row.insert(dummy, 1.0, noChanges);
    }
  } else {
    const double coefficient = info.relation == Relation::lessOrEqual ? 1.0 : -1.0;
    const Symbol slack = newSymbol(SymbolType::slack);
    tag = Tag{slack, Symbol{}, coefficient};
    row.insert(slack, coefficient, noChanges);
    if (optional) {
      const Symbol error = newSymbol(SymbolType::error);
      tag.other = error;
      row.insert(error, -coefficient, noChanges);
      level->row.insert(error, 1.0, noChanges);
    }
  }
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
  if (tag.marker.restricted() && row.coefficientFor(tag.marker) < 0) return tag.marker;
  if (tag.other.restricted() && row.coefficientFor(tag.other) < 0) return tag.other;
  return Symbol{};
}

bool CassowarySolver::addWithArtificialVariable(const Row& row) {
  const Symbol artificial = newSymbol(SymbolType::slack);
  insertRow(artificial, row);
  artificial_ = std::make_unique<Row>(row);
  optimize({artificial_.get()});
  const bool success = nearZero(artificial_->constant());
  artificial_.reset();

  if (rows_.count(artificial.id) != 0) {
    Row basic = takeRow(artificial.id);
    if (basic.cells().empty()) return success;
    Symbol entering;
    for (const solver::Cell& cell : basic.cells()) {
      if (cell.symbol.restricted()) {
        entering = cell.symbol;
        break;
      }
    }
    if (!entering.valid()) return false;
    basic.solveFor(artificial, entering, noChanges);
    substitute(entering, basic);
    insertRow(entering, std::move(basic));
  }
  for (const std::uint64_t id : holders(artificial)) {
    ColumnUpdater updater(*this, id);
    rows_.at(id).row.remove(artificial, updater);
  }
  columns_[artificial.id].clear();
  for (auto& [priority, level] : levels_) level.row.remove(artificial, noChanges);
  return success;
}

void CassowarySolver::releaseRow(const ConstraintInfo& info) {
  removeErrorEffects(info.tag.marker, info.priority);
  removeErrorEffects(info.tag.other, info.priority);
  eliminate(info.tag.marker);
  if (info.tag.other.valid()) eliminate(info.tag.other);
  if (!isRequired(info.priority)) {
    const auto level = levels_.find(info.priority);
    if (level != levels_.end() && --level->second.constraints == 0) levels_.erase(level);
  }
  releaseVariables(info.expression);
}

void CassowarySolver::releaseVariables(const Expression& expression) {
  for (const Term& term : expression.terms) {
    if (nearZero(term.coefficient)) continue;
    const auto it = variables_.find(term.variable);
    if (it == variables_.end() || --it->second.uses > 0) continue;
    const Symbol symbol = it->second.symbol;
    variables_.erase(it);
    eliminate(symbol);
  }
}

void CassowarySolver::removeErrorEffects(Symbol symbol, double priority) {
  if (symbol.type != SymbolType::error) return;
  Row& objective = levels_[priority].row;
  const auto basic = rows_.find(symbol.id);
  if (basic != rows_.end()) {
    objective.insert(basic->second.row, -1.0, noChanges);
  } else {
    objective.insert(symbol, -1.0, noChanges);
  }
}

// Takes a symbol out of the tableau: a basic one loses its row, a parametric one is pivoted into
// the basis through the row that keeps the others feasible, and that row is dropped.
void CassowarySolver::eliminate(Symbol symbol) {
  if (rows_.count(symbol.id) != 0) {
    takeRow(symbol.id);
    return;
  }
  const std::uint64_t leaving = markerLeavingRow(symbol);
  if (leaving == 0) {
    for (auto& [priority, level] : levels_) level.row.remove(symbol, noChanges);
    return;
  }
  const Symbol leavingSymbol = rows_.at(leaving).symbol;
  Row row = takeRow(leaving);
  row.solveFor(leavingSymbol, symbol, noChanges);
  substitute(symbol, row);
}

void CassowarySolver::removeConstraint(Key key) {
  const auto it = constraints_.find(key);
  if (it == constraints_.end()) return;
  const ConstraintInfo info = std::move(it->second);
  constraints_.erase(it);
  releaseRow(info);
  if (!infeasible_.empty()) dualOptimize();
  optimize();
}

bool CassowarySolver::hasConstraint(Key key) const { return constraints_.count(key) != 0; }

bool CassowarySolver::changeConstant(Key key, double constant) {
  const auto it = constraints_.find(key);
  if (it == constraints_.end()) return false;
  ConstraintInfo& info = it->second;
  const double delta = constant - info.expression.constant;
  if (delta == 0) return true;
  info.expression.constant = constant;
  bool contradiction = false;
  applyShift(info.tag, delta, contradiction);
  if (!contradiction && dualOptimize()) return true;

  // The constraint cannot hold any more: go back to the solution that held, then let a fresh
  // addition refuse it.
  info.expression.constant -= delta;
  bool ignored = false;
  applyShift(info.tag, -delta, ignored);
  for (const auto& [id, basic] : rows_) {
    if (basic.symbol.restricted() && basic.row.constant() < 0) infeasible_.push_back(basic.symbol);
  }
  dualOptimize();
  ConstraintInfo copy = info;
  copy.expression.constant = constant;
  removeConstraint(key);
  return addConstraint(key, copy.expression, copy.relation, copy.priority);
}

// Changing the expression's constant by delta is the same as shifting the marker symbol: rows
// that hold the marker move with it.
void CassowarySolver::applyShift(const Tag& tag, double delta, bool& contradiction) {
  const Symbol marker = tag.marker;
  const auto basic = rows_.find(marker.id);
  if (basic != rows_.end()) {
    const double constant = basic->second.row.add(-delta * tag.markerCoefficient);
    if (marker.type == SymbolType::dummy && !nearZero(constant)) contradiction = true;
    if (marker.restricted() && constant < 0) infeasible_.push_back(marker);
    return;
  }
  for (const std::uint64_t id : holders(marker)) {
    BasicRow& holder = rows_.at(id);
    const double coefficient = holder.row.coefficientFor(marker);
    const double constant = holder.row.add(coefficient * delta * tag.markerCoefficient);
    if (holder.symbol.restricted() && constant < 0) infeasible_.push_back(holder.symbol);
    if (holder.symbol.type == SymbolType::dummy && !nearZero(constant)) contradiction = true;
  }
}

void CassowarySolver::insertRow(Symbol basic, Row row) {
  for (const solver::Cell& cell : row.cells()) columns_[cell.symbol.id].push_back(basic.id);
  rows_.insert_or_assign(basic.id, BasicRow{basic, std::move(row)});
}

CassowarySolver::Row CassowarySolver::takeRow(std::uint64_t basicId) {
  auto node = rows_.extract(basicId);
  return std::move(node.mapped().row);
}

void CassowarySolver::substitute(Symbol symbol, const Row& row) {
  const std::vector<std::uint64_t> entries = std::move(columns_[symbol.id]);
  columns_[symbol.id].clear();
  for (const std::uint64_t id : entries) {
    const auto basic = rows_.find(id);
    if (basic == rows_.end()) continue;
    BasicRow& holder = basic->second;
    ColumnUpdater updater(*this, id);
    if (!holder.row.substitute(symbol, row, updater)) continue;
    if (holder.symbol.restricted() && holder.row.constant() < 0) infeasible_.push_back(holder.symbol);
  }
  for (auto& [priority, level] : levels_) level.row.substitute(symbol, row, noChanges);
  if (artificial_) artificial_->substitute(symbol, row, noChanges);
}

void CassowarySolver::pivot(std::uint64_t leavingId, Symbol entering) {
  const Symbol leaving = rows_.at(leavingId).symbol;
  Row row = takeRow(leavingId);
  row.solveFor(leaving, entering, noChanges);
  substitute(entering, row);
  insertRow(entering, std::move(row));
}

std::vector<const solver::Row*> CassowarySolver::objective() const {
  std::vector<const Row*> rows;
  rows.reserve(levels_.size());
  for (const auto& [priority, level] : levels_) rows.push_back(&level.row);
  return rows;
}

void CassowarySolver::optimize(const std::vector<const Row*>& objective) {
  for (;;) {
    const Symbol entering = enteringSymbol(objective);
    if (!entering.valid()) return;
    const std::uint64_t leaving = leavingRow(entering);
    if (leaving == 0) return;  // unbounded: cannot happen, every error is bounded below by zero
    pivot(leaving, entering);
  }
}

// The lowest-numbered symbol that lowers the highest level it weighs on (Bland's rule per level).
solver::Symbol CassowarySolver::enteringSymbol(const std::vector<const Row*>& objective) const {
  for (std::size_t level = 0; level < objective.size(); ++level) {
    for (const solver::Cell& cell : objective[level]->cells()) {
      if (!cell.symbol.restricted() || cell.coefficient >= 0) continue;
      bool weighsHigher = false;
      for (std::size_t higher = 0; higher < level && !weighsHigher; ++higher) {
        weighsHigher = !nearZero(objective[higher]->coefficientFor(cell.symbol));
      }
      if (!weighsHigher) return cell.symbol;
    }
  }
  return Symbol{};
}

std::uint64_t CassowarySolver::leavingRow(Symbol entering) const {
  double best = std::numeric_limits<double>::max();
  std::uint64_t bestId = 0;
  for (const std::uint64_t id : column(entering)) {
    const auto basic = rows_.find(id);
    if (basic == rows_.end()) continue;
    const BasicRow& holder = basic->second;
    if (holder.symbol.type == SymbolType::external) continue;
    const double coefficient = holder.row.coefficientFor(entering);
    if (coefficient >= 0) continue;
    const double ratio = -holder.row.constant() / coefficient;
    if (ratio < best || (ratio == best && id < bestId)) {
      best = ratio;
      bestId = id;
    }
  }
  return bestId;
}

std::uint64_t CassowarySolver::markerLeavingRow(Symbol marker) const {
  const double max = std::numeric_limits<double>::max();
  double r1 = max;
  double r2 = max;
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::uint64_t third = 0;
  for (const std::uint64_t id : column(marker)) {
    const auto basic = rows_.find(id);
    if (basic == rows_.end()) continue;
    const BasicRow& holder = basic->second;
    const double coefficient = holder.row.coefficientFor(marker);
    if (coefficient == 0) continue;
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
  }
  if (first != 0) return first;
  if (second != 0) return second;
  return third;
}

bool CassowarySolver::dualOptimize() {
  while (!infeasible_.empty()) {
    const Symbol leaving = infeasible_.back();
    infeasible_.pop_back();
    const auto it = rows_.find(leaving.id);
    if (it == rows_.end() || nearZero(it->second.row.constant()) || it->second.row.constant() >= 0) continue;
    const Symbol entering = dualEnteringSymbol(it->second.row);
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
  const std::vector<const Row*> levels = objective();
  Symbol best;
  std::vector<double> bestRatio;
  std::vector<double> ratio(levels.size());
  for (const solver::Cell& cell : row.cells()) {
    if (cell.symbol.type == SymbolType::dummy || cell.coefficient <= 0) continue;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      ratio[i] = levels[i]->coefficientFor(cell.symbol) / cell.coefficient;
    }
    if (!best.valid() || lexicographicallyLess(ratio, bestRatio)) {
      best = cell.symbol;
      bestRatio = ratio;
    }
  }
  return best;
}

bool CassowarySolver::objectiveIsZeroFor(Symbol symbol) const {
  for (const auto& [priority, level] : levels_) {
    if (!nearZero(level.row.coefficientFor(symbol))) return false;
  }
  return true;
}

bool CassowarySolver::contains(Variable variable) const { return variables_.count(variable) != 0; }

double CassowarySolver::value(Variable variable) const {
  const auto it = variables_.find(variable);
  if (it == variables_.end()) return 0;
  const auto basic = rows_.find(it->second.symbol.id);
  return basic != rows_.end() ? basic->second.row.constant() : 0;
}

bool CassowarySolver::isFree(Variable variable) const {
  const auto it = variables_.find(variable);
  if (it == variables_.end()) return true;
  const auto basic = rows_.find(it->second.symbol.id);
  if (basic == rows_.end()) return true;  // a parametric free variable: nothing holds it
  for (const solver::Cell& cell : basic->second.row.cells()) {
    if (cell.symbol.type == SymbolType::dummy) continue;
    if (cell.symbol.type == SymbolType::external) return true;
    if (!objectiveIsZeroFor(cell.symbol)) continue;
    // A restricted parameter that no level weighs can grow unless a row already at zero stops it.
    bool blocked = false;
    for (const std::uint64_t id : column(cell.symbol)) {
      const auto holder = rows_.find(id);
      if (holder == rows_.end()) continue;
      const BasicRow& row = holder->second;
      if (row.symbol.restricted() && nearZero(row.row.constant()) && row.row.coefficientFor(cell.symbol) < 0) {
        blocked = true;
        break;
      }
    }
    if (!blocked) return true;
  }
  return false;
}

}  // namespace pellora::platform
