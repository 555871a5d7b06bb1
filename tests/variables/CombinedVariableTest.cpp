/*
 * Exercises CombinedVariable, which holds shared pointers to two source variables and derives its
 * value from them through a closure. It re-evaluates the closure on every read and on each source
 * assignment it has listeners for, and caches nothing. makeTab builds the common fixture: a value
 * that is 0 while the waiting flag is set and the stored mode otherwise. It counts evaluations
 * through an int owned by the caller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/variables/CombinedVariable.h"
#include "toolkit/variables/StraightVariable.h"

using namespace pellora;

namespace {
// Like the model's preview tab: a stored mode, unless the program is waiting for data.
using Tab = CombinedVariable<int, StraightVariable<int>, StraightVariable<bool>>;

std::shared_ptr<Tab> makeTab(std::shared_ptr<StraightVariable<int>> mode,
                             std::shared_ptr<StraightVariable<bool>> waiting, int* evaluations) {
  // The counter is captured as a pointer, so the increments made by the combined variable's copy
  // of the closure land in the test's own int.
  return std::make_shared<Tab>(mode, waiting,
                               [evaluations](const StraightVariable<int>& m, const StraightVariable<bool>& w) {
                                 ++*evaluations;
                                 return w.value() ? 0 : m.value();
                               });
}
}  // namespace

TEST(CombinedVariable, EachSourceAssignmentGivesOnePassWithAFreshResult) {
  auto mode = std::make_shared<StraightVariable<int>>(3);
  auto waiting = std::make_shared<StraightVariable<bool>>(false);
  int evaluations = 0;
  auto tab = makeTab(mode, waiting, &evaluations);
  std::vector<int> heard;
  tab->addColdListener([&](int v) { heard.push_back(v); });
  EXPECT_EQ(evaluations, 0);  // cold listeners only: nothing evaluated, nobody told
  EXPECT_TRUE(heard.empty());

  waiting->setValue(true);
  waiting->setValue(true);  // the same value still gives a pass
  mode->setValue(4);
  waiting->setValue(false);
  // Four assignments give four passes. The two sets of waiting to true each give 0, mode 4 while
  // still waiting gives 0, and waiting false finally gives 4.
  EXPECT_EQ(heard, (std::vector<int>{0, 0, 0, 4}));
  EXPECT_EQ(evaluations, 4);
}

TEST(CombinedVariable, HotListenerAndReadsEvaluateAtThatMoment) {
  auto mode = std::make_shared<StraightVariable<int>>(2);
  auto waiting = std::make_shared<StraightVariable<bool>>(true);
  int evaluations = 0;
  auto tab = makeTab(mode, waiting, &evaluations);
  std::vector<int> heard;
  tab->addHotListener([&](int v) { heard.push_back(v); });
  EXPECT_EQ(heard, (std::vector<int>{0}));
  waiting->setValue(false);
  EXPECT_EQ(tab->value(), 2);
  EXPECT_EQ(tab->value(), 2);
  // The count of 4 comes from one evaluation for the hot registration, one for the pass after the
  // set, and one for each of the two value() calls.
  EXPECT_EQ(evaluations, 4);  // nothing is cached
}

TEST(CombinedVariable, KeepsItsSourcesAndGoesQuietlyWhenDropped) {
  std::weak_ptr<StraightVariable<int>> weakMode;
  auto waiting = std::make_shared<StraightVariable<bool>>(false);
  int evaluations = 0;
  std::vector<int> heard;
  {
    auto mode = std::make_shared<StraightVariable<int>>(1);
    weakMode = mode;
    auto tab = makeTab(mode, waiting, &evaluations);
    tab->addColdListener([&](int v) { heard.push_back(v); });
    mode.reset();
    // mode was reset, so only the combined variable's reference keeps it alive.
    EXPECT_FALSE(weakMode.expired());  // held by the combined variable
    weakMode.lock()->setValue(9);
  }
  // Leaving the scope freed the combined variable, and with it the last reference to mode.
  EXPECT_TRUE(weakMode.expired());
  waiting->setValue(true);  // the dropped combined variable is no longer told
  // Only the assignment of 9, made before the drop, was heard.
  EXPECT_EQ(heard, (std::vector<int>{9}));
}
