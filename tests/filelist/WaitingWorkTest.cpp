// Work that waits for files to be read gives way to the user: a location sort or a rendering of a
// location column, while its reads are held, is abandoned or overtaken by new sources, another
// order, new columns and the engine's end.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "OutputEngineTesting.h"
#include "catalogue/FileNode.h"
#include "filelist/CopyToExcelFormat.h"
#include "filelist/CopyToHTMLEditorOutputFormat.h"
#include "filelist/HTMLOutputFormat.h"
#include "filelist/JSONOutputFormat.h"
#include "filelist/TSVOutputFormat.h"

using namespace pellora;
using namespace pellora::testing;


// Every source's files are listed while the sort waits, and stay listed when the columns change; a
// folder added meanwhile is listed before the running sort has read its files.
TEST_F(WaitingSortTest, EveryListedFileStaysListedWhileALocationSortWaitsForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startSortWaitingForReads());
  store().set("Columns", DefaultsValue(std::vector<std::string>{"name", "City"}));
  main->drain();
  EXPECT_EQ(shownCount(), 4u) << "a column change shows the list";

  const auto third = photos({"e.jpg"}, "third");
  setSources({first.string(), second.string(), third.string()});
  main->drain();
  gate.allow(1);  // the read under way ends; the sort goes no further
  ASSERT_TRUE(main->runUntil([&] { return shownCount() == 5; }, 60)) << "the added folder waits for the sort";
  ASSERT_TRUE(main->runUntil([&] { return gate.reached() == 2; }, 60)) << "the next sort waits for its reads";
  EXPECT_EQ(engine->createOutputEngineViewModel().activeStage, OutputOperationTypeEnum::resorting);

  gate.allow(std::numeric_limits<int>::max());
  settle();
  EXPECT_EQ(namesOf(engine->flatFileList()), (std::vector<std::string>{"e.jpg", "d.jpg", "c.jpg", "b.jpg", "a.jpg"}));
  EXPECT_EQ(shown.back(), engine->flatFileList());
}

// Another order is sorted without waiting for the reads the abandoned sort was waiting for.
TEST_F(WaitingSortTest, AnotherOrderAbandonsASortWaitingForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startSortWaitingForReads());
  model->stepperMode->setValue(StepperMode::inactive);  // Step by Item: the name order
  gate.allow(1);
  settle();
  EXPECT_EQ(namesOf(engine->flatFileList()), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
  EXPECT_EQ(shown.back(), engine->flatFileList());
  EXPECT_EQ(gate.reached(), 1) << "the abandoned sort read on";
  ASSERT_FALSE(log->snapshots.empty());
  EXPECT_EQ(log->snapshots.back().firstSortMode, SortMode::nameAndSequenceAscending);
}

// A change of the columns renders the listed files first; the sort is made again after it.
TEST_F(WaitingSortTest, AColumnChangeIsRenderedAheadOfASortWaitingForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startSortWaitingForReads());
  log->allow(0);  // renderings wait once started
  store().set("Columns", DefaultsValue(std::vector<std::string>{"name", "City"}));
  main->drain();
  gate.allow(1);
  waitForRunningRendering();
  EXPECT_EQ(gate.reached(), 1) << "the sort read on before the rendering";
  EXPECT_EQ(log->lists.back()->files.size(), 4u);
  EXPECT_EQ(log->snapshots.back().columnList, (std::vector<std::string>{"name", "City"}));

  log->allow(std::numeric_limits<std::int64_t>::max());
  gate.allow(std::numeric_limits<int>::max());
  settle();
  EXPECT_EQ(namesOf(engine->flatFileList()), (std::vector<std::string>{"d.jpg", "c.jpg", "b.jpg", "a.jpg"}));
  EXPECT_EQ(log->lists.back(), engine->flatFileList()) << "the sorted list is rendered last";
}

// Quitting ends the engine between two reads, not once every file is read.
TEST_F(WaitingSortTest, TheEnginesEndAbandonsASortWaitingForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startSortWaitingForReads());
  ASSERT_NO_FATAL_FAILURE(endEngineLettingReadsThroughOneByOne());
  EXPECT_EQ(gate.reached(), 1) << "the sort read on once the engine's end had cancelled it";
}

// A scan whose sort waits for its reads leaves the sort to the re-sort of an order chosen since it
// began: its own, of the older order, would run after that one and undo it.
TEST_F(WaitingSortTest, AScanLeavesItsWaitingSortToANewerOrder) {
  gate.allow(std::numeric_limits<int>::max());
  setSources({makeFiles({"z.txt"}, "plain").string()});
  engine->startListening(model);
  settle();
  log->allow(0);
  model->boolValuesMode->setValue(1);  // a rendering holds the worker
  waitForRunningRendering();
  model->firstSortMode->setValue(SortMode::cityAscending);
  setSources({photos({"a.jpg", "b.jpg", "c.jpg"}, "first").string()});
  main->drain();  // the scan, in the city order: its sort waits for the reads
  model->firstSortMode->setValue(SortMode::nameDescending);
  log->allow(std::numeric_limits<std::int64_t>::max());
  settle();
  EXPECT_EQ(namesOf(engine->flatFileList()), (std::vector<std::string>{"c.jpg", "b.jpg", "a.jpg"}));
  EXPECT_EQ(namesOf(shown.back()), namesOf(engine->flatFileList()));
}

namespace {
// The four photos listed by name, with the real output formats: a rendering of their cities waits at
// its first read, which the gate holds.
class WaitingRenderingTest : public WaitingSortTest {
 protected:
  void SetUp() override {
    WaitingSortTest::SetUp();
    engine = OutputEngine::make();
    engine->setPreviewTableUpdater([this](const std::shared_ptr<const FlatFileList>& list) { shown.push_back(list); });
  }
  void startRenderingWaitingForReads() {
    first = photos({"a.jpg", "b.jpg", "c.jpg"}, "first");
    second = photos({"d.jpg"}, "second");
    store().set("Columns", DefaultsValue(std::vector<std::string>{"name", "City"}));
    store().set("outputFormat", DefaultsValue(5));  // JSON
    setSources({first.string(), second.string()});
    engine->startListening(model);
    ASSERT_TRUE(main->runUntil([&] { return gate.reached() == 1 && shownCount() == 4; }, 60)) << shownCount();
    EXPECT_EQ(engine->createOutputEngineViewModel().activeStage, OutputOperationTypeEnum::computingOutput);
  }
  // The names and cities of the last rendering, "name City" a file.
  std::vector<std::string> rendered() {
    std::vector<std::string> rows;
    const auto text = engine->currentOutputString();
    if (!text) return rows;
    const auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_array()) return {"(not a JSON array)"};
    for (const auto& row : parsed) {
      std::string entry = row.value("name", "(no name)");
      if (row.contains("City")) entry += " " + (row["City"].is_string() ? row["City"].get<std::string>() : "(no city)");
      rows.push_back(entry);
    }
    return rows;
  }
  std::vector<std::string> withCity(std::vector<std::string> names) {
    for (auto& name : names) name += " Sydney";
    return names;
  }
};
}  // namespace

// A folder added while the rendering waits is listed before the rendering has read its files; the
// rendering made again serves the newest list.
TEST_F(WaitingRenderingTest, NewSourcesAbandonARenderingWaitingForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startRenderingWaitingForReads());
  const auto third = photos({"e.jpg"}, "third");
  setSources({first.string(), second.string(), third.string()});
  main->drain();
  gate.allow(1);  // the read under way ends; the rendering goes no further
  ASSERT_TRUE(main->runUntil([&] { return shownCount() == 5; }, 60)) << "the added folder waits for the rendering";
  ASSERT_TRUE(main->runUntil([&] { return gate.reached() == 2; }, 60)) << "the next rendering waits for its reads";
  EXPECT_FALSE(engine->currentOutputString()) << "the abandoned rendering reported";

  gate.allow(std::numeric_limits<int>::max());
  settle();
  EXPECT_EQ(rendered(), withCity({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
}

// Another order is sorted and shown without the reads the abandoned rendering waited for; the
// sorted list is rendered.
TEST_F(WaitingRenderingTest, AnotherOrderAbandonsARenderingWaitingForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startRenderingWaitingForReads());
  model->firstSortMode->setValue(SortMode::nameDescending);
  gate.allow(1);
  ASSERT_TRUE(main->runUntil(
      [&] { return namesOf(shown.back()) == std::vector<std::string>{"d.jpg", "c.jpg", "b.jpg", "a.jpg"}; }, 60));
  EXPECT_LE(gate.reached(), 2) << "the abandoned rendering read on";
  gate.allow(std::numeric_limits<int>::max());
  settle();
  EXPECT_EQ(rendered(), withCity({"d.jpg", "c.jpg", "b.jpg", "a.jpg"}));
}

// New columns that need no reads are rendered at once, ahead of the reads the old columns waited for.
TEST_F(WaitingRenderingTest, NewColumnsOvertakeARenderingWaitingForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startRenderingWaitingForReads());
  store().set("Columns", DefaultsValue(std::vector<std::string>{"name"}));
  main->drain();
  gate.allow(1);
  ASSERT_TRUE(main->runUntil([&] { return engine->isIdle(); }, 60)) << "the new columns wait for the old ones' reads";
  EXPECT_EQ(rendered(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
  EXPECT_EQ(gate.reached(), 1);
  EXPECT_EQ(shownCount(), 4u);
}

// Quitting ends the engine between two reads, not once every file is read.
TEST_F(WaitingRenderingTest, TheEnginesEndAbandonsARenderingWaitingForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startRenderingWaitingForReads());
  ASSERT_NO_FATAL_FAILURE(endEngineLettingReadsThroughOneByOne());
  EXPECT_EQ(gate.reached(), 1) << "the rendering read on once the engine's end had cancelled it";
}

// Every format that reads the files' values stops at a file once cancelled and reports nothing.
TEST_F(WaitingRenderingTest, EveryFormatCancelledWhileItWaitsForAReadReportsNothing) {
  const std::pair<const char*, std::shared_ptr<OutputFormatType>> formats[] = {
      {"TSV", std::make_shared<TSVOutputFormat>()},
      {"CopyToExcel", std::make_shared<CopyToExcelFormat>()},
      {"HTML", std::make_shared<HTMLOutputFormat>()},
      {"CopyToHTML", std::make_shared<CopyToHTMLEditorOutputFormat>()},
      {"JSON", std::make_shared<JSONOutputFormat>()}};
  DataModelSnapshot snapshot;
  snapshot.columnList = {"name", "City"};
  for (const auto& [name, format] : formats) {
    SCOPED_TRACE(name);
    auto list = std::make_shared<FlatFileList>();
    const auto folder = photos({"a.jpg", "b.jpg"}, name);  // files not read before
    for (const char* file : {"a.jpg", "b.jpg"}) list->files.push_back(FileNode::make(file, (folder / file).string(), ""));
    const auto operation = format->getOutputOperation(snapshot, *engine, list);
    const int before = gate.reached();
    gate.allow(before);  // the rendering's first read waits
    std::atomic<bool> ended{false};
    std::thread rendering([&] {
      operation->start();
      ended = true;
    });
    const bool waited = main->runUntil([&] { return gate.reached() == before + 1; }, 60);
    operation->cancel();
    gate.allow(before + 1);
    const bool endedAtTheRead = main->runUntil([&] { return ended || gate.reached() > before + 1; }, 60);
    const int reached = gate.reached();
    gate.allow(std::numeric_limits<int>::max());  // a test that fails here fails, and does not hang
    rendering.join();
    ASSERT_TRUE(waited && endedAtTheRead);
    EXPECT_EQ(reached, before + 1) << "read on once cancelled";
    EXPECT_FALSE(operation->outputString());
    EXPECT_FALSE(engine->currentOutputString());
  }
}
