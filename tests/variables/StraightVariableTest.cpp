/*
 * Tests StraightVariable, a stored value with two kinds of listener. Hot listeners are told the
 * current value when they register and on every assignment; cold listeners are told on assignment
 * only. Its read-write property wrapper and the raw-value variant for enumerations are tested too.
 * The cases pin down order, re-entrancy and lifetime. Listeners run in registration order on every
 * assignment, even of an equal value. A listener added mid-pass waits for the next pass, a nested
 * assignment finishes its pass first, and a listener may free the variable mid-pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/variables/RawRepresentableStraightVariable.h"
#include "toolkit/variables/StraightReadWriteVariable.h"
#include "toolkit/variables/StraightVariable.h"

using namespace pellora;

TEST(StraightVariable, HotAndColdListenersHearEveryAssignmentInRegistrationOrder) {
  StraightVariable<int> variable(1);
  std::vector<std::string> heard;
  variable.addHotListener([&](int v) { heard.push_back("hot " + std::to_string(v)); });
  variable.addColdListener([&](int v) { heard.push_back("cold " + std::to_string(v)); });
  // Only the hot listener hears the initial value, when it registers.
  EXPECT_EQ(heard, (std::vector<std::string>{"hot 1"}));

  variable.setValue(2);
  variable.setValue(2);  // the same value notifies again
  EXPECT_EQ(variable.value(), 2);
  // Each assignment gives one pass in registration order, hot then cold.
  EXPECT_EQ(heard, (std::vector<std::string>{"hot 1", "hot 2", "cold 2", "hot 2", "cold 2"}));
}

TEST(StraightVariable, AVariableWithoutListenersJustStores) {
  StraightVariable<std::string> variable("a");
  variable.setValue("b");
  EXPECT_EQ(variable.value(), "b");
}

TEST(StraightVariable, AListenerMayLetGoOfTheVariableDuringAPass) {
  // The strings are long enough to go past the small-string buffer, so reading a freed value would
  // touch freed heap memory.
  auto owner = std::make_shared<StraightVariable<std::string>>("first value, long enough to live on the heap");
  std::vector<std::string> heard;
  // The first cold listener drops the only shared pointer in the middle of the pass, yet the
  // second listener is still told the new value.
  owner->addColdListener([&](const std::string&) { owner.reset(); });
  owner->addColdListener([&](const std::string& value) { heard.push_back(value); });
  // A raw pointer is kept because owner is reset inside the pass.
  auto* variable = owner.get();
  variable->setValue("second value, long enough to live on the heap");
  EXPECT_FALSE(owner);
  EXPECT_EQ(heard, std::vector<std::string>{"second value, long enough to live on the heap"});
}

TEST(StraightVariable, ListenerAddedDuringAPassWaitsForTheNextPass) {
  StraightVariable<int> variable(0);
  std::vector<std::string> heard;
  bool added = false;
  variable.addColdListener([&](int) {
    if (added) return;
    added = true;
    variable.addColdListener([&](int w) { heard.push_back("late cold " + std::to_string(w)); });
    variable.addHotListener([&](int w) { heard.push_back("late hot " + std::to_string(w)); });
  });
  variable.addColdListener([&](int v) { heard.push_back("second " + std::to_string(v)); });

  variable.setValue(5);
  // In the first pass the new cold listener is not told. The new hot listener hears the current
  // value 5 when it registers, before the second listener's turn.
  EXPECT_EQ(heard, (std::vector<std::string>{"late hot 5", "second 5"}));
  heard.clear();
  variable.setValue(6);
  // From the next pass on, the late listeners are told after the earlier ones, in the order they
  // were added.
  EXPECT_EQ(heard, (std::vector<std::string>{"second 6", "late cold 6", "late hot 6"}));
}

TEST(StraightVariable, AssignmentFromAListenerRunsANestedPassFirst) {
  StraightVariable<int> variable(0);
  std::vector<int> heardBySecond;
  variable.addColdListener([&](int v) {
    if (v == 1) variable.setValue(2);
  });
  variable.addColdListener([&](int v) { heardBySecond.push_back(v); });

  // The first listener assigns 2 from inside the pass for 1.
  variable.setValue(1);
  // The nested pass finishes before the outer one goes on, which still passes its own value.
  EXPECT_EQ(heardBySecond, (std::vector<int>{2, 1}));
  EXPECT_EQ(variable.value(), 2);
}

TEST(StraightVariable, InPlaceChangeNotifiesOnceWithTheWholeValue) {
  StraightVariable<std::vector<std::string>> variable({"a"});
  std::vector<std::vector<std::string>> heard;
  variable.addColdListener([&](const std::vector<std::string>& v) { heard.push_back(v); });

  variable.modifyValue([](std::vector<std::string>& list) { list.push_back("b"); });
  ASSERT_EQ(heard.size(), 1u);
  // modifyValue changes the vector in place and gives a single pass with the whole vector {"a",
  // "b"}.
  EXPECT_EQ(heard[0], (std::vector<std::string>{"a", "b"}));
}

TEST(StraightReadWriteVariable, OffersThePlainValueAndTheVariableItself) {
  auto field = std::make_shared<StraightReadWriteVariable<bool>>(false);
  std::vector<bool> heard;
  field->projectedValue()->addHotListener([&](bool v) { heard.push_back(v); });
  field->setWrappedValue(true);
  EXPECT_TRUE(field->wrappedValue());
  // projectedValue returns the field's own shared pointer, so listeners attach to the same
  // variable.
  EXPECT_EQ(field->projectedValue(), field);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

namespace {
enum class Shade { light = 1, dark = 2 };
}  // namespace

template <>
struct pellora::RawRepresentation<Shade> {
  using RawValue = int;
  static int rawValue(Shade shade) { return static_cast<int>(shade); }
  // Only 1 and 2 map back to a Shade; every other raw int gives nullopt.
  static std::optional<Shade> fromRawValue(int raw) {
    if (raw == 1 || raw == 2) return static_cast<Shade>(raw);
    return std::nullopt;
  }
};

TEST(RawRepresentableStraightVariable, ReadsAndAssignsThroughTheRawValue) {
  RawRepresentableStraightVariable<Shade> variable(Shade::light);
  std::vector<Shade> heard;
  variable.addColdListener([&](Shade s) { heard.push_back(s); });

  EXPECT_EQ(variable.rawValue(), 1);
  EXPECT_TRUE(variable.setRawValue(2));
  EXPECT_EQ(variable.value(), Shade::dark);
  EXPECT_FALSE(variable.setRawValue(7));  // names no shade: nothing assigned, nobody told
  EXPECT_EQ(variable.value(), Shade::dark);
  // Only the successful raw assignment of 2 notified.
  EXPECT_EQ(heard, (std::vector<Shade>{Shade::dark}));
}
