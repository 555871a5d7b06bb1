/*
 * Checks a settings store that lays values set by the application over registered defaults and
 * converts between value kinds in its typed getters. It saves the set values as JSON in the
 * background and on destruction, sets a corrupt file aside, finds its standard file from the
 * environment, and calls observers after each change. An empty path gives a store used here
 * without any file.
 */
#include "platform/core/UserDefaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "TempDir.h"

using namespace pellora::platform;
using pellora::testing::TempDir;

namespace {
std::string readFile(const std::filesystem::path& path) {
  // A missing file reads as empty text, which the polling loop below relies on.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

TEST(UserDefaults, ApplicationDomainOverRegisteredAndRemoveBringsDefaultBack) {
  UserDefaults defaults("");
  // Before anything is registered, an unknown key has no value at all.
  EXPECT_FALSE(defaults.object("processFiles"));
  defaults.registerDefaults({{"processFiles", true}, {"outputFormat", 0}});
  EXPECT_TRUE(defaults.boolValue("processFiles"));
  defaults.set("processFiles", false);
  EXPECT_FALSE(defaults.boolValue("processFiles"));
  // remove drops only the application value, so the registered true shows through again; removing
  // a key that was never set has no effect.
  defaults.remove("processFiles");
  EXPECT_TRUE(defaults.boolValue("processFiles"));
  defaults.remove("neverSet");
  EXPECT_FALSE(defaults.object("neverSet"));
}

TEST(UserDefaults, TypedGetters) {
  UserDefaults defaults("");
  defaults.set("int", 7);
  defaults.set("double", 2.75);
  defaults.set("yes", "YES");
  defaults.set("text", "hello");
  defaults.set("numberText", "12");
  defaults.set("list", std::vector<std::string>{"a", "b"});
  defaults.set("mixed", DefaultsValue::List{"a", 1});
  defaults.set("dict", DefaultsValue::Dictionary{{"k", "v"}});
  // Numbers convert into one another, with 2.75 truncated to 2. Numeric text reads as a number,
  // other text as 0, and "YES" as true. A number reads as its text but a list does not, and a list
  // of strings reads as a string list, while a mixed list reads only as a list.
  EXPECT_EQ(defaults.integer("int"), 7);
  EXPECT_EQ(defaults.doubleValue("int"), 7.0);
  EXPECT_TRUE(defaults.boolValue("int"));
  EXPECT_EQ(defaults.integer("double"), 2);
  EXPECT_EQ(defaults.doubleValue("double"), 2.75);
  EXPECT_TRUE(defaults.boolValue("yes"));
  EXPECT_EQ(defaults.integer("numberText"), 12);
  EXPECT_EQ(defaults.integer("text"), 0);
  EXPECT_EQ(defaults.string("text"), "hello");
  EXPECT_EQ(defaults.string("int"), "7");
  EXPECT_FALSE(defaults.string("list"));
  EXPECT_EQ(defaults.stringList("list"), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(defaults.stringList("mixed"));
  EXPECT_EQ(defaults.list("mixed")->size(), 2u);
  EXPECT_EQ(defaults.dictionary("dict")->at("k"), DefaultsValue("v"));
  EXPECT_FALSE(defaults.dictionary("list"));
  EXPECT_EQ(defaults.integer("missing"), 0);
  EXPECT_FALSE(defaults.boolValue("missing"));
}

TEST(UserDefaults, PersistsAcrossInstancesButNeverTheRegisteredDomain) {
  TempDir dir;
  const auto file = dir / "config/pellora/defaults.json";
  {
    UserDefaults first(file);
    // Registered defaults live only in memory: the second instance must not see Columns, and the
    // file must not contain it.
    first.registerDefaults({{"Columns", std::vector<std::string>{"name", "absolute_path"}}});
    first.set("Sources", std::vector<std::string>{"/photos"});
    first.set("infoPaneHeight", 240.5);
    first.set("outputFormat", 3);
    first.set("nested", DefaultsValue::Dictionary{{"on", true}, {"list", DefaultsValue::List{}}});
  }  // the destructor saves what is pending
  UserDefaults second(file);
  const auto sources = second.object("Sources");
  ASSERT_TRUE(sources);
  EXPECT_TRUE(sources->is<DefaultsValue::List>()) << "a list of one string stays a list";
  EXPECT_EQ(second.stringList("Sources"), std::vector<std::string>{"/photos"});
  EXPECT_EQ(second.object("infoPaneHeight"), DefaultsValue(240.5));
  EXPECT_EQ(second.object("outputFormat"), DefaultsValue(3));
  EXPECT_EQ(second.dictionary("nested")->at("on"), DefaultsValue(true));
  EXPECT_FALSE(second.object("Columns"));
  EXPECT_EQ(readFile(file).find("Columns"), std::string::npos);
  // A whole double stays a double, an integer an integer.
  second.set("whole", 2.0);
  // synchronize saves at once and reports success, so a fresh instance reads the stored 2.0 back.
  ASSERT_TRUE(second.synchronize());
  EXPECT_TRUE(UserDefaults(file).object("whole")->is<double>());
}

TEST(UserDefaults, EveryChangeIsSavedWithoutSynchronize) {
  TempDir dir;
  const auto file = dir / "defaults.json";
  UserDefaults defaults(file);
  // A hundred quick sets followed by a remove: only the final state has to reach the file,
  // whatever saves happen in between.
  for (int i = 0; i < 100; ++i) defaults.set("counter", i);
  defaults.remove("counter");
  defaults.set("last", "x");
  // Saving runs on its own queue; wait until the file shows the final state (the limit only ends a
  // test that would otherwise hang).
  for (int attempt = 0; attempt < 6000; ++attempt) {
    if (readFile(file).find("\"last\"") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto saved = UserDefaults(file);
  EXPECT_EQ(saved.string("last"), "x");
  EXPECT_FALSE(saved.object("counter"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename(), "defaults.json") << "no temporary file is left behind";
  }
}

TEST(UserDefaults, CorruptFileIsSetAsideAndReported) {
  TempDir dir;
  const auto file = dir / "defaults.json";
  // Two corrupt forms, text that is not JSON and JSON that is not an object. Each is moved aside
  // under a name that keeps the earlier copy, hence .corrupt and then .corrupt-2.
  for (const char* text : {"{ not json", "[1, 2]"}) {
    std::ofstream(file) << text;
    testing::internal::CaptureStderr();
    UserDefaults defaults(file);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("set aside"), std::string::npos) << report;
    EXPECT_FALSE(defaults.object("anything"));
    // The last round's save leaves a valid file holding fresh, which is read back at the end.
    defaults.set("fresh", true);
  }
  EXPECT_EQ(readFile(dir / "defaults.json.corrupt"), "{ not json");
  EXPECT_EQ(readFile(dir / "defaults.json.corrupt-2"), "[1, 2]");
  EXPECT_TRUE(UserDefaults(file).boolValue("fresh"));
}

TEST(UserDefaults, StandardFileFollowsTheEnvironment) {
  ::setenv("PELLORA_DEFAULTS", "/tmp/x/d.json", 1);
  // PELLORA_DEFAULTS names the file outright; without it, XDG_CONFIG_HOME gives the folder, and
  // without that, HOME/.config does.
  EXPECT_EQ(UserDefaults::standardFilePath(), "/tmp/x/d.json");
  ::unsetenv("PELLORA_DEFAULTS");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(UserDefaults::standardFilePath(), "/cfg/pellora/defaults.json");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(UserDefaults::standardFilePath(), "/home/someone/.config/pellora/defaults.json");
}

TEST(UserDefaults, ObserversRunOnTheWritingThreadAfterTheUpdateOutsideTheLock) {
  UserDefaults defaults("");
  std::vector<std::optional<DefaultsValue>> seen;
  std::thread::id observerThread;
  // The observation stays active while this object lives; the observer reads from and writes to
  // the same store it observes.
  auto observation = defaults.observe("outputFormat", [&](const std::string& key) {
    observerThread = std::this_thread::get_id();
    seen.push_back(defaults.object(key));      // the store already holds the new value
    defaults.set("derived", 1);                 // and is not locked
  });
  // An observer of a different key must never be called.
  auto other = defaults.observe("unrelated", [&](const std::string&) { ADD_FAILURE(); });
  // Writing from another thread shows that observers run on the writing thread, not the one that
  // registered them.
  std::thread writer([&] {
    defaults.set("outputFormat", 2);
    defaults.set("outputFormat", 2);  // every set reports, changed or not
    defaults.remove("outputFormat");
  });
  const auto writerId = writer.get_id();
  writer.join();
  EXPECT_EQ(observerThread, writerId);
  // There are three calls: two equal sets both report, and the remove reports with the value
  // already gone.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], DefaultsValue(2));
  EXPECT_EQ(seen[1], DefaultsValue(2));
  EXPECT_FALSE(seen[2]);
  EXPECT_EQ(defaults.integer("derived"), 1);
}

TEST(UserDefaults, EndedObservationIsNotCalledAgain) {
  UserDefaults defaults("");
  int calls = 0;
  auto observation = defaults.observe("key", [&](const std::string&) { ++calls; });
  defaults.set("key", 1);
  {
    // Moving keeps the observation active; it ends when moved goes out of scope, so the third set
    // is not seen.
    auto moved = std::move(observation);
    defaults.set("key", 2);
  }
  defaults.set("key", 3);
  EXPECT_EQ(calls, 2);
  // An observer may end its own observation while it runs.
  DefaultsObservation self;
  int selfCalls = 0;
  self = defaults.observe("key", [&](const std::string&) {
    ++selfCalls;
    // Cancelling during the call must stop later calls, so the fifth set makes no second call.
    self.cancel();
  });
  defaults.set("key", 4);
  defaults.set("key", 5);
  EXPECT_EQ(selfCalls, 1);
}
