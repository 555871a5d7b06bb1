#pragma once
// The engines' progress records for the status line, read without making the main thread wait:
// each request starts a read on a queue of its own (unless one is still under way), whose
// answer comes back on the main queue; the records last received are what the line shows.
#include <cstdint>
#include <functional>
#include <memory>

#include "filelist/OutputEngineViewModel.h"
#include "location/PendingWrite.h"
#include "platform/core/SerialQueue.h"

namespace pellora {

class EngineProgressReader {
 public:
  struct Progress {
    OutputEngineViewModel output;
    WriteEngineViewModel write;
  };
  // Both run on the reader's queue and may wait for their engines.
  EngineProgressReader(std::function<OutputEngineViewModel()> readOutput, std::function<WriteEngineViewModel()> readWrite);
  ~EngineProgressReader();

  // Main thread: starts a read when none is under way and returns the records received last.
  const Progress& request();
  const Progress& latest() const { return state->latest; }
  // How many reads have come back so far; a read started after a moment counts past the one
  // under way then.
  std::uint64_t completedReads() const { return state->completedReads; }

 private:
  struct State {
    Progress latest;
    bool reading = false;
    std::uint64_t completedReads = 0;
  };
  const std::function<OutputEngineViewModel()> readOutput;
  const std::function<WriteEngineViewModel()> readWrite;
  const std::shared_ptr<State> state = std::make_shared<State>();
  std::unique_ptr<platform::SerialQueue> queue;
};

}  // namespace pellora
