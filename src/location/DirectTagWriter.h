#pragma once
// The editors' direct write: each selected file in turn gets its tags through the write script and
// is read again. The writes run one after the other on a queue of their own, so the window keeps
// painting; each file's re-read and the caller's steps run on the main thread in the files' order.
// Each file's writes keep the order in which they were asked for, the write engine's too
// (WriteOrder): a file waits until its writes asked for earlier have run, so the last asked for is
// the one that stays. Failures are gathered and shown in one alert when every file has been tried.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "location/PendingWrite.h"

namespace pellora {

class Node;

class DirectTagWriter {
 public:
  DirectTagWriter() = delete;

  using PairsForPath = std::function<std::vector<std::string>(const std::string& path)>;
  // The write of one file; false with a reason on failure. None: the write script.
  using WriteFile = std::function<bool(const std::string& path, const std::vector<std::string>& tagValuePairs,
                                       std::string* message)>;

  // What becomes of a file that has left the file list by its turn: skipped (an Apply's write
  // stops at files removed meanwhile), or written (an edit typed for the files, written because
  // they are moved on from, their removal among the ways).
  enum class Withdrawn { skipped, written };

  // Main thread. Takes each node's pairs now and returns; then writes the files in order, after
  // any earlier call's files. After each file, on the main thread: the file is read again and
  // `afterEachFile` runs; after the last, `afterLastFile` runs and the failures are shown.
  // A call that writes the same pairs into the same files as the last call still waiting or
  // running adds nothing (none of its steps run) and answers false, unless the write engine has
  // been asked to write one of those files since; true when queued.
  static bool writeEachFile(const std::vector<std::shared_ptr<Node>>& nodes, const PairsForPath& pairsFor,
                            std::function<void()> afterEachFile = {}, std::function<void()> afterLastFile = {},
                            Withdrawn withdrawn = Withdrawn::skipped);

  // The file being written, for the status line; inactive when none is. Any thread.
  static WriteEngineViewModel progress();
  // True from a call until its last step on the main thread has run. Any thread.
  static bool hasPendingWrites();
  // Blocks until no direct write waits or runs. Never on the main thread, which runs the last steps.
  static void waitForCompletion();

  // Replaces the write for tests; none restores the script.
  static void installWriteFile(WriteFile writeFile);
};

}  // namespace pellora
