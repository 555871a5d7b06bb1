/*
 * Builds the status line in three parts, in order: an optional note with a trailing space, then
 * either the program-wide message or, when that is empty, the output engine's stage, then the
 * counts. The write engine's progress appears only while the output engine is ready or while a
 * quit waits for writes.
 */
#include "app/StatusLineText.h"

#include <algorithm>

#include "platform/core/FilledInNumbers.h"
#include "platform/core/LocalizedStrings.h"

namespace pellora {
namespace {
using platform::filledInNumbers;
using platform::localized;

// Any phase other than 0, 1 or 2, negative ones included, falls to the default and gets four dots.
std::string sortingText(int phase) {
  switch (phase) {
    case 0:
      return localized("Sorting items.", "status message");
    case 1:
      return localized("Sorting items..", "status message");
    case 2:
      return localized("Sorting items...", "status message");
    default:
      return localized("Sorting items....", "status message");
  }
}

// The write under way, counted from one, in a message with two numbers; the other message between
// two writes.
std::string writeProgress(const WriteEngineViewModel& write, const std::string& counted, const std::string& otherwise) {
  // The index counts from zero, so currentFileIndex 0 of totalFileCount 3 reads "Writing 1 of
  // 3...".
  return write.isActive ? filledInNumbers(counted, {write.currentFileIndex + 1, write.totalFileCount}) : otherwise;
}

std::string programMessage(ProgramPhase programPhase, const WriteEngineViewModel& write) {
  switch (programPhase) {
    case ProgramPhase::finishingWritesToQuit:
      return writeProgress(write, localized("Quitting once the writes are done: writing %d of %d...", "status message"),
                           localized("Quitting once the writes are done...", "status message"));
    case ProgramPhase::waitingForEarlierProgram:
      return localized("Waiting for the Pellora that is quitting to finish its writes; the files are read then...",
                       "status message");
    case ProgramPhase::running:
      break;
  }
  // Running has no message of its own, and the empty text tells composeStatusLineText to show the
  // engine's stage instead.
  return {};
}

std::string leadingMessage(const OutputEngineViewModel& output, const WriteEngineViewModel& write, int phase) {
  switch (output.activeStage) {
    case OutputOperationTypeEnum::ready:
      return writeProgress(write, localized("Writing %d of %d...", "status message for write operations"),
                           localized("Ready.", "status line message"));
    case OutputOperationTypeEnum::computingOutput:
      return filledInNumbers(localized("Computing output (%d/%d)...", "status message"),
                             {output.currentItemProcessing, output.currentNumberOfItems});
    case OutputOperationTypeEnum::resorting:
      return sortingText(phase);
    case OutputOperationTypeEnum::scanning:
      // When the progress is not known, scanning shows the same dotted sorting text instead of a
      // count.
      if (output.indeterminateProgress) return sortingText(phase);
      return filledInNumbers(localized("%d items scanned...", "status message"), {output.currentItemProcessing});
  }
  return {};
}
}  // namespace

std::string composeStatusLineText(const OutputEngineViewModel& output, const WriteEngineViewModel& write,
                                  std::int64_t selectedCount, int phase, ProgramPhase programPhase,
                                  const std::string& note) {
  const std::string program = programMessage(programPhase, write);
  // The item count takes the larger of the two engine counts. With totalItemProcessing 40 and
  // currentNumberOfItems 25 the line says 40 items, and a note "Saved." gives "Saved. Ready. (40
  // items | 3 selected | 7 metadata items). ".
  return (note.empty() ? "" : note + " ") + (program.empty() ? leadingMessage(output, write, phase) : program) +
         filledInNumbers(localized(" (%d items | %d selected | %d metadata items). ", "status message"),
                         {std::max(output.totalItemProcessing, output.currentNumberOfItems), selectedCount,
                          output.currentNumberOfMetadataItems});
}

}  // namespace pellora
