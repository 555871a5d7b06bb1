#include "platform/ui/CassowarySolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>
#include <algorithm>

using namespace pellora::platform;
using Relation = CassowarySolver::Relation;
using Expression = CassowarySolver::Expression;

namespace {
// x(a) - x(b) - c, or x(a) - c without b.
Expression difference(CassowarySolver::Variable a, CassowarySolver::Variable b, double c) {
  Expression e;
  e.terms.push_back({a, 1});
  if (b != 0) e.terms.push_back({b, -1});
  e.constant = -c;
  return e;
}

struct Keys {
  int storage[64];
  const void* operator[](int i) const { return &storage[i]; }
};
}  // namespace

TEST(CassowarySolver, RequiredAndOptionalConstraints) {
  CassowarySolver solver;
  Keys k;
  ASSERT_TRUE(solver.addConstraint(k[0], difference(1, 0, 50), Relation::greaterOrEqual, 1000));
  ASSERT_TRUE(solver.addConstraint(k[1], difference(1, 0, 10), Relation::equal, 500));
  EXPECT_DOUBLE_EQ(solver.value(1), 50);
  ASSERT_TRUE(solver.addConstraint(k[2], difference(1, 0, 80), Relation::equal, 600));
  EXPECT_DOUBLE_EQ(solver.value(1), 80);
  solver.removeConstraint(k[2]);
  EXPECT_DOUBLE_EQ(solver.value(1), 50);
  solver.removeConstraint(k[0]);
  EXPECT_DOUBLE_EQ(solver.value(1), 10);
  solver.removeConstraint(k[1]);
  EXPECT_FALSE(solver.contains(1));
  EXPECT_EQ(solver.constraintCount(), 0u);
}

TEST(CassowarySolver, AHigherPriorityOutweighsAnyNumberOfLowerOnes) {
  CassowarySolver solver;
  Keys k;
  ASSERT_TRUE(solver.addConstraint(k[0], difference(1, 0, 100), Relation::equal, 750));
  for (int i = 1; i <= 20; ++i) {
    ASSERT_TRUE(solver.addConstraint(k[i], difference(1, 0, 0), Relation::equal, 749));
  }
  EXPECT_DOUBLE_EQ(solver.value(1), 100);
  // Among equals the count decides.
  ASSERT_TRUE(solver.addConstraint(k[30], difference(2, 0, 10), Relation::equal, 250));
  ASSERT_TRUE(solver.addConstraint(k[31], difference(2, 0, 20), Relation::equal, 250));
  ASSERT_TRUE(solver.addConstraint(k[32], difference(2, 0, 20), Relation::equal, 250));
  EXPECT_DOUBLE_EQ(solver.value(2), 20);
}

TEST(CassowarySolver, AContradictingRequiredConstraintIsRefused) {
  CassowarySolver solver;
  Keys k;
  ASSERT_TRUE(solver.addConstraint(k[0], difference(1, 2, 10), Relation::equal, 1000));
  ASSERT_TRUE(solver.addConstraint(k[1], difference(2, 0, 5), Relation::equal, 1000));
  EXPECT_FALSE(solver.addConstraint(k[2], difference(1, 0, 20), Relation::equal, 1000));
  EXPECT_FALSE(solver.addConstraint(k[3], difference(1, 0, 30), Relation::greaterOrEqual, 1000));
  EXPECT_FALSE(solver.hasConstraint(k[2]));
  EXPECT_DOUBLE_EQ(solver.value(1), 15);
  // A redundant one is fine.
  EXPECT_TRUE(solver.addConstraint(k[4], difference(1, 0, 15), Relation::equal, 1000));
  EXPECT_TRUE(solver.addConstraint(k[5], difference(1, 0, 12), Relation::greaterOrEqual, 1000));
  EXPECT_DOUBLE_EQ(solver.value(1), 15);
}

TEST(CassowarySolver, ChangingAConstantResolvesFromTheCurrentSolution) {
  CassowarySolver solver;
  Keys k;
  ASSERT_TRUE(solver.addConstraint(k[0], difference(2, 0, 5), Relation::equal, 1000));
  ASSERT_TRUE(solver.addConstraint(k[1], difference(1, 2, 10), Relation::greaterOrEqual, 1000));
  ASSERT_TRUE(solver.addConstraint(k[2], difference(1, 0, 30), Relation::lessOrEqual, 1000));
  ASSERT_TRUE(solver.addConstraint(k[3], difference(1, 0, 0), Relation::equal, 250));
  EXPECT_DOUBLE_EQ(solver.value(1), 15);
  EXPECT_TRUE(solver.changeConstant(k[1], -20));  // x >= y + 20
  EXPECT_DOUBLE_EQ(solver.value(1), 25);
  EXPECT_TRUE(solver.changeConstant(k[0], -8));  // y = 8
  EXPECT_DOUBLE_EQ(solver.value(1), 28);
  // x >= y + 40 cannot hold with x <= 30: the changed constraint drops out.
  EXPECT_FALSE(solver.changeConstant(k[1], -40));
  EXPECT_FALSE(solver.hasConstraint(k[1]));
  EXPECT_DOUBLE_EQ(solver.value(1), 0);
  EXPECT_DOUBLE_EQ(solver.value(2), 8);
  // Equalities on both sides of a dummy contradiction.
  ASSERT_TRUE(solver.addConstraint(k[4], difference(3, 2, 1), Relation::equal, 1000));
  ASSERT_TRUE(solver.addConstraint(k[5], difference(3, 0, 9), Relation::equal, 1000));
  EXPECT_FALSE(solver.changeConstant(k[5], -10));
  EXPECT_DOUBLE_EQ(solver.value(3), 9);
}

TEST(CassowarySolver, FreeVariablesAreTheAmbiguousOnes) {
  CassowarySolver solver;
  Keys k;
  ASSERT_TRUE(solver.addConstraint(k[0], difference(1, 0, 0), Relation::greaterOrEqual, 1000));
  EXPECT_TRUE(solver.isFree(1));
  ASSERT_TRUE(solver.addConstraint(k[1], difference(1, 0, 0), Relation::lessOrEqual, 1000));
  EXPECT_FALSE(solver.isFree(1));
  Expression sum{{{2, 1}, {3, 1}}, -10};
  ASSERT_TRUE(solver.addConstraint(k[2], sum, Relation::equal, 1000));
  EXPECT_TRUE(solver.isFree(2));
  EXPECT_TRUE(solver.isFree(3));
  ASSERT_TRUE(solver.addConstraint(k[3], difference(2, 0, 4), Relation::equal, 100));
  EXPECT_FALSE(solver.isFree(2));
  EXPECT_FALSE(solver.isFree(3));
  EXPECT_DOUBLE_EQ(solver.value(3), 6);
  EXPECT_TRUE(solver.isFree(99));
}

namespace {
struct Spec {
  Expression expression;
  Relation relation;
  double priority;
};

// The error per priority level of the constraints, with the solver's values.
std::map<double, double> errorsPerLevel(const CassowarySolver& solver, const std::map<int, Spec>& live) {
  std::map<double, double> perLevel;
  for (const auto& [key, spec] : live) {
    double value = spec.expression.constant;
    for (const auto& term : spec.expression.terms) value += term.coefficient * solver.value(term.variable);
    const double error = spec.relation == Relation::equal        ? std::fabs(value)
                         : spec.relation == Relation::lessOrEqual ? std::max(0.0, value)
                                                                  : std::max(0.0, -value);
    perLevel[spec.priority] += error;
  }
  return perLevel;
}

// Required errors are zero and each level's error is the one a solver given the system at once finds.
void expectSameAsFromScratch(const CassowarySolver& incremental, const std::map<int, Spec>& live, const Keys& keys,
                             const std::string& where) {
  CassowarySolver scratch;
  for (const auto& [key, spec] : live) {
    ASSERT_TRUE(scratch.addConstraint(keys[key], spec.expression, spec.relation, spec.priority)) << where;
  }
  const auto a = errorsPerLevel(incremental, live);
  const auto b = errorsPerLevel(scratch, live);
  for (const auto& [priority, error] : a) {
    if (priority >= 1000) {
      EXPECT_NEAR(error, 0, 1e-6) << where;
    } else {
      EXPECT_NEAR(error, b.at(priority), 1e-6) << where << " priority " << priority;
      if (std::fabs(error - b.at(priority)) > 1e-6) break;  // lower levels may then differ too
    }
  }
}
}  // namespace

// Random systems, changed step by step (additions, removals, new constants), must end with the same
// error per level as a solver that is given the final system at once. Taken apart again one
// constraint at a time, they must keep matching, and leave nothing behind.
TEST(CassowarySolver, IncrementalChangesMatchASolveFromScratch) {
  const double priorities[] = {1000, 750, 500, 250, 50};
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::map<int, Spec> live;
    Keys keys;
    CassowarySolver incremental;
    auto randomSpec = [&] {
      const auto a = static_cast<CassowarySolver::Variable>(1 + random() % 6);
      auto b = static_cast<CassowarySolver::Variable>(random() % 7);
      if (b == a) b = 0;
      return Spec{difference(a, b, static_cast<double>(random() % 100)), Relation(random() % 3),
                  priorities[random() % 5]};
    };
    for (int step = 0; step < 40; ++step) {
      const int key = static_cast<int>(random() % 20);
      const int action = static_cast<int>(random() % 4);
      if (action == 0 && live.count(key)) {
        incremental.removeConstraint(keys[key]);
        live.erase(key);
      } else if (action == 1 && live.count(key)) {
        const double constant = -static_cast<double>(random() % 100);
        if (incremental.changeConstant(keys[key], constant)) {
          live[key].expression.constant = constant;
        } else {
          live.erase(key);
        }
      } else if (!live.count(key)) {
        const Spec spec = randomSpec();
        if (incremental.addConstraint(keys[key], spec.expression, spec.relation, spec.priority)) live[key] = spec;
      }
    }
    expectSameAsFromScratch(incremental, live, keys, "round " + std::to_string(round));
    std::vector<int> order;
    for (const auto& [key, spec] : live) order.push_back(key);
    std::shuffle(order.begin(), order.end(), random);
    for (const int key : order) {
      incremental.removeConstraint(keys[key]);
      live.erase(key);
      expectSameAsFromScratch(incremental, live, keys,
                              "round " + std::to_string(round) + " after removing " + std::to_string(key));
    }
    const auto left = incremental.footprint();
    EXPECT_EQ(left.symbols, 0u) << "round " << round;
    EXPECT_EQ(left.rows, 0u) << "round " << round;
    EXPECT_EQ(left.definitions, 0u) << "round " << round;
    for (CassowarySolver::Variable variable = 1; variable <= 6; ++variable) EXPECT_FALSE(incremental.contains(variable));
  }
}

// A chain of positions, each below the previous one, is kept as definitions: the tableau holds only
// the sizes' own constraints, however long the chain.
TEST(CassowarySolver, ChainsOfPositionsStayOutOfTheTableau) {
  CassowarySolver solver;
  std::vector<int> keys(3000);
  auto key = [&](int i) { return static_cast<const void*>(&keys[static_cast<std::size_t>(i)]); };
  // y(i) = y(i-1) + h(i-1) + 8, with h(i) = 22 preferred at 750; y(i) = 2i + 1, h(i) = 2i + 2.
  ASSERT_TRUE(solver.addConstraint(key(0), difference(1, 0, 20), Relation::equal, 1000));
  for (int i = 1; i < 1000; ++i) {
    const auto y = static_cast<CassowarySolver::Variable>(2 * i + 1);
    Expression link{{{y, 1}, {y - 2, -1}, {y - 1, -1}}, -8};
    ASSERT_TRUE(solver.addConstraint(key(i), link, Relation::equal, 1000));
  }
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(solver.addConstraint(key(1000 + i), difference(2 * i + 2, 0, 22), Relation::equal, 750));
  }
  EXPECT_DOUBLE_EQ(solver.value(2 * 999 + 1), 20 + 999 * 30);
  const auto footprint = solver.footprint();
  EXPECT_EQ(footprint.definitions, 1000u);
  EXPECT_LE(footprint.cells, 3000u);
  // Moving the first moves them all; a required bound on the last reads the whole chain.
  ASSERT_TRUE(solver.changeConstant(key(0), -10));
  EXPECT_DOUBLE_EQ(solver.value(2 * 999 + 1), 10 + 999 * 30);
  ASSERT_TRUE(solver.addConstraint(key(2000), difference(2 * 999 + 1, 0, 29000), Relation::lessOrEqual, 1000));
  EXPECT_NEAR(solver.value(2 * 999 + 1), 29000, 1e-6);
  EXPECT_FALSE(solver.addConstraint(key(2001), difference(1, 0, 200), Relation::greaterOrEqual, 1000));
  EXPECT_FALSE(solver.isFree(2 * 999 + 1));
  solver.removeConstraint(key(0));  // nothing pins the chain from above now; the bound still holds
  EXPECT_LE(solver.value(2 * 999 + 1), 29000 + 1e-6);
  EXPECT_TRUE(solver.isFree(1));
}

// A required equality that another one duplicates holds on when the first goes or changes: taking
// the first's marker out must not pivot through a row that the duplicate keeps at zero.
TEST(CassowarySolver, DuplicatedRequiredEqualitiesKeepHolding) {
  {
    CassowarySolver solver;
    Keys keys;
    ASSERT_TRUE(solver.addConstraint(keys[0], difference(2, 0, 1), Relation::equal, 1000));
    ASSERT_TRUE(solver.addConstraint(keys[1], difference(2, 1, 1), Relation::greaterOrEqual, 1000));
    ASSERT_TRUE(solver.addConstraint(keys[2], difference(2, 1, 2), Relation::equal, 1000));
    ASSERT_TRUE(solver.addConstraint(keys[3], difference(2, 1, 2), Relation::equal, 1000));
    EXPECT_FALSE(solver.changeConstant(keys[2], -3));
    EXPECT_TRUE(solver.hasConstraint(keys[3]));
    EXPECT_NEAR(solver.value(1), -1, 1e-9);
    solver.removeConstraint(keys[2]);
    EXPECT_NEAR(solver.value(1), -1, 1e-9);
  }
  // Random required systems over few variables, so that duplicates and near-duplicates abound.
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    CassowarySolver solver;
    Keys keys;
    std::map<int, Spec> live;
    for (int step = 0; step < 30; ++step) {
      const int key = static_cast<int>(random() % 12);
      const int action = static_cast<int>(random() % 3);
      if (action == 0 && live.count(key)) {
        solver.removeConstraint(keys[key]);
        live.erase(key);
      } else if (action == 1 && live.count(key)) {
        const double constant = -static_cast<double>(random() % 4);
        if (solver.changeConstant(keys[key], constant)) {
          live[key].expression.constant = constant;
        } else {
          EXPECT_FALSE(solver.hasConstraint(keys[key]));
          live.erase(key);
        }
      } else if (!live.count(key)) {
        const auto a = static_cast<CassowarySolver::Variable>(1 + random() % 3);
        auto b = static_cast<CassowarySolver::Variable>(random() % 4);
        if (b == a) b = 0;
        const Spec spec{difference(a, b, static_cast<double>(random() % 4)),
                        random() % 4 == 0 ? Relation::greaterOrEqual : Relation::equal, 1000};
        if (solver.addConstraint(keys[key], spec.expression, spec.relation, spec.priority)) live[key] = spec;
      }
      const std::string where = "round " + std::to_string(round) + " step " + std::to_string(step);
      for (const auto& [held, spec] : live) ASSERT_TRUE(solver.hasConstraint(keys[held])) << where;
      for (const auto& [priority, error] : errorsPerLevel(solver, live)) ASSERT_NEAR(error, 0, 1e-6) << where;
    }
  }
}

// A form's labels share one width: each label's width is defined by the first's, and each wants its
// own text's width, hugging weakly and resisting compression strongly. The shared width settles on
// the widest text, and follows it down as labels go in any order. Hundreds of rows name the
// shared width's symbols, and the tableau outgrows its first blocks of symbols.
TEST(CassowarySolver, ASharedWidthFollowsTheWidestOfManyLabels) {
  constexpr int labels = 600;
  const CassowarySolver::Variable shared = 1;
  auto width = [](int label) { return static_cast<CassowarySolver::Variable>(2 + label); };
  auto text = [](int label) { return 60.0 + (label * 37) % 41; };
  std::vector<int> keys(3 * labels);
  auto key = [&](int label, int which) { return static_cast<const void*>(&keys[static_cast<std::size_t>(3 * label + which)]); };
  CassowarySolver solver;
  for (int label = 0; label < labels; ++label) {
    ASSERT_TRUE(solver.addConstraint(key(label, 0), difference(width(label), shared, 0), Relation::equal, 1000));
    ASSERT_TRUE(solver.addConstraint(key(label, 1), difference(width(label), 0, text(label)), Relation::lessOrEqual, 250));
    ASSERT_TRUE(solver.addConstraint(key(label, 2), difference(width(label), 0, text(label)), Relation::greaterOrEqual, 750));
  }
  EXPECT_DOUBLE_EQ(solver.value(shared), 100);
  EXPECT_DOUBLE_EQ(solver.value(width(labels - 1)), 100);
  EXPECT_GT(solver.footprint().symbols, 1024u);

  std::vector<int> order(labels);
  for (int label = 0; label < labels; ++label) order[static_cast<std::size_t>(label)] = label;
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  std::vector<int> left = order;
  for (const int label : order) {
    for (int which = 0; which < 3; ++which) solver.removeConstraint(key(label, which));
    left.erase(std::find(left.begin(), left.end(), label));
    if (left.empty() || left.size() % 50 != 0) continue;
    double widest = 0;
    for (const int kept : left) widest = std::max(widest, text(kept));
    ASSERT_NEAR(solver.value(shared), widest, 1e-9) << left.size() << " labels left";
  }
  const auto footprint = solver.footprint();
  EXPECT_EQ(footprint.symbols, 0u);
  EXPECT_EQ(footprint.rows, 0u);
  EXPECT_FALSE(solver.contains(shared));
}
