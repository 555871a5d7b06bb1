#include "platform/ui/CassowarySolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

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

// Random systems, changed step by step, must end with the same error per level as a solver that is
// given the final system at once; and required constraints must hold.
TEST(CassowarySolver, IncrementalChangesMatchASolveFromScratch) {
  struct Spec {
    Expression expression;
    Relation relation;
    double priority;
  };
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
      Spec spec{difference(a, b, static_cast<double>(random() % 100)), Relation(random() % 3),
                priorities[random() % 5]};
      return spec;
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
    CassowarySolver scratch;
    for (const auto& [key, spec] : live) {
      ASSERT_TRUE(scratch.addConstraint(keys[key], spec.expression, spec.relation, spec.priority));
    }
    auto errors = [&](const CassowarySolver& solver) {
      std::map<double, double> perLevel;
      for (const auto& [key, spec] : live) {
        double value = spec.expression.constant;
        for (const auto& term : spec.expression.terms) value += term.coefficient * solver.value(term.variable);
        double error = spec.relation == Relation::equal        ? std::fabs(value)
                       : spec.relation == Relation::lessOrEqual ? std::max(0.0, value)
                                                                : std::max(0.0, -value);
        perLevel[spec.priority] += error;
      }
      return perLevel;
    };
    const auto a = errors(incremental);
    const auto b = errors(scratch);
    for (const auto& [priority, error] : a) {
      if (priority >= 1000) {
        EXPECT_NEAR(error, 0, 1e-6) << "round " << round;
      } else {
        EXPECT_NEAR(error, b.at(priority), 1e-6) << "round " << round << " priority " << priority;
        if (std::fabs(error - b.at(priority)) > 1e-6) break;  // lower levels may then differ too
      }
    }
  }
}
