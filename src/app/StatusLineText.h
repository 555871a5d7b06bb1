#pragma once
// The status line's text from the two engines' progress and the selection: what the file-list
// engine does (scanning, sorting, rendering) or, while it is idle, whether a write runs, followed
// by the counts of files, selected files and metadata items.
#include <cstdint>
#include <string>

#include "filelist/OutputEngineViewModel.h"
#include "location/PendingWrite.h"

namespace pellora {

// What the program as a whole is doing, which the line tells before the engines' stages.
enum class ProgramPhase {
  running,
  // A quit waits for the queued writes: the line says so, with their progress.
  finishingWritesToQuit,
  // Another program that was quitting when this one started still writes: nothing is read yet.
  waitingForEarlierProgram,
};

// `phase` (0...3, one step a second) sets the number of dots of the sorting text. A `note` (the
// outcome of the user's last step that nothing else shows) comes first.
std::string composeStatusLineText(const OutputEngineViewModel& output, const WriteEngineViewModel& write,
                                  std::int64_t selectedCount, int phase,
                                  ProgramPhase programPhase = ProgramPhase::running, const std::string& note = {});

}  // namespace pellora
