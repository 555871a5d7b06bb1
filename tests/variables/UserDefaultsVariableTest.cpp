/*
 * Tests variables backed by UserDefaults: the plain UserDefaultsVariable for scalar and list
 * values, plus raw-value, JSON and nillable-JSON variants. Each variable is built by make from a
 * key and an initial value, and make registers that value as the key's default. setValue writes to
 * the store. Listeners learn of changes through the store's observation, whether the change came
 * from a variable or from a direct write. The standard store is pointed at a temporary file before
 * the tests run, and a second UserDefaults opened on that file shows what was saved.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/UserDefaults.h"
#include "../core/DebugTraces.h"
#include "toolkit/variables/AnyReadWriteVariable.h"
#include "toolkit/variables/CodableUserDefaultsVariable.h"
#include "toolkit/variables/NillableCodableUserDefaultsVariable.h"
#include "toolkit/variables/RawRepresentableUserDefaultsVariable.h"
#include "toolkit/variables/UserDefaultsVariable.h"

using namespace pellora;
using platform::DefaultsValue;
using platform::UserDefaults;

namespace {
// This program's standard defaults live in a temporary folder, removed at exit after their last save.
std::filesystem::path defaultsFolder;
const std::filesystem::path defaultsFile = [] {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-variables-XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX inside the buffer and creates that folder, which is why
  // the string's own data is passed.
  defaultsFolder = ::mkdtemp(pattern.data());
  std::atexit([] { std::filesystem::remove_all(defaultsFolder); });
  ::setenv("PELLORA_DEFAULTS", (defaultsFolder / "defaults.json").c_str(), 1);
  return defaultsFolder / "defaults.json";
}();

UserDefaults& store() { return UserDefaults::standard(); }

// A key with nothing written under it, so each test starts afresh (also when tests repeat).
std::string fresh(std::string key) {
  // Removing the key clears anything an earlier run or test left under it.
  store().remove(key);
  return key;
}

template <typename T>
struct Recorder {
  std::vector<T> heard;
  Listener<T> listener() {
    // The listener captures this, so it appends into this Recorder's heard vector.
    return [this](const T& value) { heard.push_back(value); };
  }
};
}  // namespace

TEST(UserDefaultsVariable, ReadsItsRegisteredDefaultUntilWritten) {
  auto height = UserDefaultsVariable<double>::make(fresh("test.infoPaneHeight"), 200.0);
  // make registered the initial value as the key's default, so the store reads 200 although
  // nothing was written.
  EXPECT_EQ(store().object("test.infoPaneHeight"), DefaultsValue(200.0));
  Recorder<double> hot;
  height->addHotListener(hot.listener());
  EXPECT_EQ(hot.heard, (std::vector<double>{200.0}));
  EXPECT_FALSE(UserDefaults(defaultsFile).object("test.infoPaneHeight")) << "defaults are never saved";
}

TEST(UserDefaultsVariable, AssignmentIsSavedAndReachesListenersThroughTheObservation) {
  auto processFiles = UserDefaultsVariable<bool>::make(fresh("test.processFiles"), true);
  Recorder<bool> hot, cold;
  processFiles->addHotListener(hot.listener());
  processFiles->addColdListener(cold.listener());

  processFiles->setValue(false);
  processFiles->setValue(false);  // the same value is told again
  EXPECT_FALSE(processFiles->value());
  // Reading the file through a second store shows that setValue saved at once.
  EXPECT_EQ(UserDefaults(defaultsFile).object("test.processFiles"), DefaultsValue(false)) << "synchronised";
  // The hot listener heard the initial true when it registered, then one false for each
  // assignment.
  EXPECT_EQ(hot.heard, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(cold.heard, (std::vector<bool>{false, false}));
}

TEST(UserDefaultsVariable, VariablesOfOneKeyFollowEachOtherAndDirectWrites) {
  auto first = UserDefaultsVariable<int>::make(fresh("test.previewMode"), 1);
  auto second = UserDefaultsVariable<int>::make(fresh("test.previewMode"), 1);
  Recorder<int> a, b;
  first->addColdListener(a.listener());
  second->addColdListener(b.listener());

  first->setValue(2);
  second->setValue(3);
  store().set("test.previewMode", 4);
  store().remove("test.previewMode");  // back to the registered default
  // Both variables hear every change of the key, whoever made it. The remove brings back the
  // registered 1.
  EXPECT_EQ(a.heard, (std::vector<int>{2, 3, 4, 1}));
  EXPECT_EQ(b.heard, a.heard);
}

TEST(UserDefaultsVariable, StoredValueOfAnotherTypeFallsBackToTheInitialValue) {
  auto flag = UserDefaultsVariable<bool>::make(fresh("test.flag"), true);
  auto count = UserDefaultsVariable<int>::make(fresh("test.count"), 5);
  auto size = UserDefaultsVariable<double>::make(fresh("test.size"), 1.5);
  Recorder<int> heard;
  count->addColdListener(heard.listener());

  const std::vector<std::pair<DefaultsValue, bool>> flags = {
      {false, false}, {int64_t{0}, false}, {int64_t{1}, true}, {int64_t{2}, true}, {"NO", true}, {0.5, true}};
  for (const auto& [stored, expected] : flags) {
    store().set("test.flag", stored);
    EXPECT_EQ(flag->value(), expected);
  }
  const std::vector<std::pair<DefaultsValue, int>> counts = {
      {int64_t{7}, 7}, {3.0, 3}, {true, 1}, {2.5, 5}, {"7", 5}, {int64_t{1} << 40, 5}, {DefaultsValue::List{}, 5}};
  for (const auto& [stored, expected] : counts) {
    store().set("test.count", stored);
    EXPECT_EQ(count->value(), expected);
  }
  // The cold listener hears the value as read for every write, including repeated fallbacks to 5.
  EXPECT_EQ(heard.heard, (std::vector<int>{7, 3, 1, 5, 5, 5, 5}));
  store().set("test.size", int64_t{240});
  // An integer stored under a double key reads as that number.
  EXPECT_EQ(size->value(), 240.0);
  store().set("test.size", "wide");
  EXPECT_EQ(size->value(), 1.5);
}

TEST(UserDefaultsVariable, ListenersRunOnTheWritingThread) {
  auto variable = UserDefaultsVariable<std::string>::make(fresh("test.thread"), "a");
  std::thread::id heardOn;
  variable->addColdListener([&](const std::string&) { heardOn = std::this_thread::get_id(); });
  std::thread writer([&] { variable->setValue("b"); });
  const auto writerId = writer.get_id();
  writer.join();
  // setValue from another thread notifies listeners on that same thread, synchronously, before
  // join returns.
  EXPECT_EQ(heardOn, writerId);
}

TEST(UserDefaultsVariable, InPlaceChangeAndWrapperBehaveAsOnAnyVariable) {
  auto columns = UserDefaultsVariable<std::vector<std::string>>::make(fresh("test.Columns"), {"name"});
  AnyReadWriteVariable<std::vector<std::string>> wrapped = columns;
  Recorder<std::vector<std::string>> hot;
  wrapped.addHotListener(hot.listener());
  wrapped.modifyValue([](std::vector<std::string>& list) { list.push_back("absolute_path"); });
  // One hot call comes at registration and one for the in-place change.
  ASSERT_EQ(hot.heard.size(), 2u);
  EXPECT_EQ(hot.heard[1], (std::vector<std::string>{"name", "absolute_path"}));
}

TEST(UserDefaultsVariable, DroppedVariableIsToldNothingMoreAndMayBeDroppedByItsListener) {
  int calls = 0;
  {
    auto variable = UserDefaultsVariable<int>::make(fresh("test.dropped"), 0);
    variable->addColdListener([&](int) { ++calls; });
    store().set("test.dropped", 1);
  }
  // The variable's observation ended with it, so the write of 2 reaches no listener.
  store().set("test.dropped", 2);
  EXPECT_EQ(calls, 1);

  auto owner = UserDefaultsVariable<int>::make(fresh("test.dropped"), 0);
  std::vector<int> heard;
  owner->addColdListener([&](int) { owner.reset(); });
  owner->addColdListener([&](int v) { heard.push_back(v); });  // the pass under way still finishes
  const DebugTracesOn traces;
  testing::internal::CaptureStdout();
  store().set("test.dropped", 3);
  // The variable is freed inside its own pass, and its end-of-life bag prints the trace line while
  // the store is still notifying.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"disposing of end of life bag\"\n");
  EXPECT_EQ(heard, (std::vector<int>{3}));
  EXPECT_FALSE(owner);
}

namespace {
// Only 0, 1 and 5 are formats; raw values between them, such as 3, name none.
enum class OutputFormat { csv = 0, tsv = 1, json = 5 };
}  // namespace

template <>
struct pellora::RawRepresentation<OutputFormat> {
  using RawValue = int;
  static int rawValue(OutputFormat format) { return static_cast<int>(format); }
  static std::optional<OutputFormat> fromRawValue(int raw) {
    if (raw == 0 || raw == 1 || raw == 5) return static_cast<OutputFormat>(raw);
    return std::nullopt;
  }
};

TEST(RawRepresentableUserDefaultsVariable, StoresTheRawValueAndReadsTheEnumerationBack) {
  auto format = RawRepresentableUserDefaultsVariable<OutputFormat>::make(fresh("test.outputFormat"), OutputFormat::tsv);
  // The registered default is stored as the raw int 1 for tsv.
  EXPECT_EQ(store().object("test.outputFormat"), DefaultsValue(1));
  Recorder<OutputFormat> hot;
  format->addHotListener(hot.listener());

  format->setValue(OutputFormat::json);
  EXPECT_EQ(store().object("test.outputFormat"), DefaultsValue(5));
  store().set("test.outputFormat", 3);  // names no format
  // A raw value that names no format reads as the initial tsv.
  EXPECT_EQ(format->value(), OutputFormat::tsv);
  store().set("test.outputFormat", "json");
  // The string "json" is not a raw int, so it also reads as tsv. The hot listener heard tsv at
  // registration, then json, then tsv twice.
  EXPECT_EQ(hot.heard, (std::vector<OutputFormat>{OutputFormat::tsv, OutputFormat::json, OutputFormat::tsv,
                                                  OutputFormat::tsv}));
}

TEST(CodableUserDefaultsVariable, KeepsJsonTextAndReadsUnusableTextAsItsNilValue) {
  using Table = std::map<std::string, int>;
  auto table = CodableUserDefaultsVariable<Table>::make(fresh("test.table"), Table{{"a", 1}}, Table{});
  // The initial table is registered as compact JSON text.
  EXPECT_EQ(store().object("test.table"), DefaultsValue(R"({"a":1})"));
  Recorder<Table> cold;
  table->addColdListener(cold.listener());

  table->setValue(Table{{"b", 2}});
  EXPECT_EQ(store().object("test.table"), DefaultsValue(R"({"b":2})"));
  store().set("test.table", "{ not json");
  store().set("test.table", "[1, 2]");
  store().set("test.table", int64_t{4});
  // Malformed text, a JSON array and a non-string value each read as the nil value, the empty
  // table.
  EXPECT_EQ(cold.heard, (std::vector<Table>{{{"b", 2}}, {}, {}, {}}));
  table->setValue(Table{{"\xff", 1}});  // not UTF-8 text: nothing is stored
  EXPECT_EQ(store().object("test.table"), DefaultsValue(int64_t{4}));
}

TEST(NillableCodableUserDefaultsVariable, KeepsAbsentAsNullAndReadsUnusableTextAsAbsent) {
  auto place = NillableCodableUserDefaultsVariable<std::string>::make(fresh("test.place"), std::nullopt);
  // The absent initial value is registered as the JSON text null.
  EXPECT_EQ(store().object("test.place"), DefaultsValue("null"));
  EXPECT_EQ(place->value(), std::nullopt);
  place->setValue("Lyon");
  EXPECT_EQ(store().object("test.place"), DefaultsValue(R"("Lyon")"));
  EXPECT_EQ(place->value(), "Lyon");
  store().set("test.place", "Lyon");  // not JSON
  // Text that does not parse as JSON reads as absent.
  EXPECT_EQ(place->value(), std::nullopt);
  place->setValue(std::nullopt);
  EXPECT_EQ(store().object("test.place"), DefaultsValue("null"));
}
