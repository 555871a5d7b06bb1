/*
 * Checks that the type-erased read-only and read-write wrappers, and the value-transforming
 * wrapper, pass listeners, reads and writes through to the shared variable they were built from.
 * Each case builds a StraightVariable or a CombinedVariable and wraps it. It then registers
 * listeners and assigns through the wrapper, and compares the recorded notifications with the
 * expected ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/variables/AnyReadOnlyVariable.h"
#include "toolkit/variables/AnyReadWriteVariable.h"
#include "toolkit/variables/CombinedVariable.h"
#include "toolkit/variables/StraightVariable.h"
#include "toolkit/variables/ValueTransformingVariableWrapper.h"

using namespace pellora;

TEST(AnyVariable, WrappersForwardToTheSharedVariable) {
  auto variable = std::make_shared<StraightVariable<std::string>>("x");
  AnyReadWriteVariable<std::string> readWrite = variable;
  AnyReadOnlyVariable<std::string> readOnly = variable;
  // A copy of the read-only wrapper still sees writes made through the other wrapper, so both
  // copies refer to the one variable.
  const AnyReadOnlyVariable<std::string> copy = readOnly;

  std::vector<std::string> heard;
  readOnly.addHotListener([&](const std::string& v) { heard.push_back("hot " + v); });
  readWrite.addColdListener([&](const std::string& v) { heard.push_back("cold " + v); });
  readWrite.setValue("y");
  readWrite.modifyValue([](std::string& v) { v += "z"; });

  EXPECT_EQ(variable->value(), "yz");
  EXPECT_EQ(copy.value(), "yz");
  // The hot listener hears "x" when it registers. After that, each of the two changes gives one
  // pass in registration order, hot before cold, and modifyValue hands over the whole result "yz".
  EXPECT_EQ(heard, (std::vector<std::string>{"hot x", "hot y", "cold y", "hot yz", "cold yz"}));
}

TEST(AnyVariable, ReadOnlyWrapperTakesACombinedVariable) {
  auto a = std::make_shared<StraightVariable<int>>(1);
  auto b = std::make_shared<StraightVariable<int>>(2);
  using Sum = CombinedVariable<int, StraightVariable<int>, StraightVariable<int>>;
  AnyReadOnlyVariable<int> sum =
      std::make_shared<Sum>(a, b, [](const auto& x, const auto& y) { return x.value() + y.value(); });
  std::vector<int> heard;
  sum.addHotListener([&](int v) { heard.push_back(v); });
  a->setValue(10);
  // At registration the sum is 1 + 2 = 3. Setting a to 10 re-evaluates it to 10 + 2 = 12.
  EXPECT_EQ(heard, (std::vector<int>{3, 12}));
}

TEST(ValueTransformingVariableWrapper, ReadsAndTellsTheTransformedValue) {
  auto variable = std::make_shared<StraightVariable<int>>(2);
  ValueTransformingVariableWrapper<int> doubled(variable, [](const int& v) { return v * 2; });
  std::vector<int> heard;
  doubled.addHotListener([&](int v) { heard.push_back(v); });
  variable->setValue(5);
  EXPECT_EQ(doubled.value(), 10);
  // The listener hears 2 × 2 = 4 when it registers and 5 × 2 = 10 after the set.
  EXPECT_EQ(heard, (std::vector<int>{4, 10}));
}
