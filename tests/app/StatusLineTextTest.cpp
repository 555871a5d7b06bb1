// The status line's whole text from the engines' progress records and the selection count, one
// case a row: what each stage says, which message wins while a write runs, the moving dots and the
// counts that follow.
#include <gtest/gtest.h>

#include <string>

#include "app/StatusLineText.h"

namespace pellora {
namespace {
using Stage = OutputOperationTypeEnum;

OutputEngineViewModel output(Stage stage, std::int64_t items, std::int64_t current = 0, std::int64_t total = 0,
                             bool indeterminate = false) {
  OutputEngineViewModel model;
  model.activeStage = stage;
  model.currentNumberOfItems = items;
  model.currentItemProcessing = current;
  model.totalItemProcessing = total;
  model.indeterminateProgress = indeterminate;
  model.currentNumberOfMetadataItems = 40;
  return model;
}

WriteEngineViewModel writing(std::int64_t index, std::int64_t total) {
  WriteEngineViewModel model;
  model.isActive = true;
  model.currentFileIndex = index;
  model.totalFileCount = total;
  model.currentFilePath = "/photos/b.jpg";
  return model;
}

struct Case {
  const char* situation;
  OutputEngineViewModel output;
  WriteEngineViewModel write;
  int phase;
  std::string expected;
};
}  // namespace

TEST(StatusLineText, ComposesTheStageMessageAndTheCounts) {
  const WriteEngineViewModel idle;
  const Case cases[] = {
      {"idle, no write", output(Stage::ready, 12), idle, 0, "Ready. (12 items | 3 selected | 40 metadata items). "},
      {"idle, second of five written", output(Stage::ready, 12), writing(1, 5), 2,
       "Writing 2 of 5... (12 items | 3 selected | 40 metadata items). "},
      {"scan at 250", output(Stage::scanning, 0, 250, 0), idle, 1,
       "250 items scanned... (0 items | 3 selected | 40 metadata items). "},
      {"scan that sorts", output(Stage::scanning, 250, 250, 250, true), idle, 1,
       "Sorting items.. (250 items | 3 selected | 40 metadata items). "},
      {"re-sort, phase 0", output(Stage::resorting, 12), idle, 0,
       "Sorting items. (12 items | 3 selected | 40 metadata items). "},
      {"re-sort, phase 2", output(Stage::resorting, 12), idle, 2,
       "Sorting items... (12 items | 3 selected | 40 metadata items). "},
      {"re-sort, phase 3", output(Stage::resorting, 12), idle, 3,
       "Sorting items.... (12 items | 3 selected | 40 metadata items). "},
      {"rendering item 7 of 30", output(Stage::computingOutput, 30, 7, 30), idle, 0,
       "Computing output (7/30)... (30 items | 3 selected | 40 metadata items). "},
      // The item count is the larger of the running total and the list's files.
      {"total above the list", output(Stage::computingOutput, 12, 7, 30), idle, 0,
       "Computing output (7/12)... (30 items | 3 selected | 40 metadata items). "},
      // Whatever the file-list engine does takes the line from a running write.
      {"scan during a write", output(Stage::scanning, 0, 9, 0), writing(0, 5), 0,
       "9 items scanned... (0 items | 3 selected | 40 metadata items). "},
      {"re-sort during a write", output(Stage::resorting, 12), writing(3, 5), 1,
       "Sorting items.. (12 items | 3 selected | 40 metadata items). "},
      {"rendering during a write", output(Stage::computingOutput, 30, 1, 30), writing(3, 5), 0,
       "Computing output (1/30)... (30 items | 3 selected | 40 metadata items). "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    EXPECT_EQ(composeStatusLineText(c.output, c.write, 3, c.phase), c.expected);
  }
}

// What the program as a whole does comes first, whatever the file-list engine does: a quit that
// waits for its writes tells their progress; a start after a quitting program tells why nothing
// is read yet.
TEST(StatusLineText, TheProgramsOwnPhaseTakesTheLine) {
  const WriteEngineViewModel idle;
  const struct {
    const char* situation;
    OutputEngineViewModel output;
    WriteEngineViewModel write;
    ProgramPhase phase;
    std::string expected;
  } cases[] = {
      {"quitting, the third of fifty written", output(Stage::computingOutput, 30, 1, 30), writing(2, 50),
       ProgramPhase::finishingWritesToQuit,
       "Quitting once the writes are done: writing 3 of 50... (30 items | 3 selected | 40 metadata items). "},
      {"quitting between two batches", output(Stage::ready, 12), idle, ProgramPhase::finishingWritesToQuit,
       "Quitting once the writes are done... (12 items | 3 selected | 40 metadata items). "},
      {"waiting for the quitting program", output(Stage::ready, 0), idle, ProgramPhase::waitingForEarlierProgram,
       "Waiting for the Pellora that is quitting to finish its writes; the files are read then... "
       "(0 items | 3 selected | 40 metadata items). "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    EXPECT_EQ(composeStatusLineText(c.output, c.write, 3, 0, c.phase), c.expected);
  }
}

}  // namespace pellora
