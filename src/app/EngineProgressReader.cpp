/*
 * Both engine reads run on a private serial queue, and their answer is handed to the main queue,
 * where it lands in the shared State only while that State is still alive. The reading flag keeps
 * at most one read outstanding.
 */
#include "app/EngineProgressReader.h"

#include "platform/core/MainQueue.h"

namespace pellora {

EngineProgressReader::EngineProgressReader(std::function<OutputEngineViewModel()> readOutput,
                                           std::function<WriteEngineViewModel()> readWrite)
    : readOutput(std::move(readOutput)),
      readWrite(std::move(readWrite)),
      queue(std::make_unique<platform::SerialQueue>("statusLineProgressReads")) {}

// The queue finishes a read under way before it goes; its answer then finds no state.
EngineProgressReader::~EngineProgressReader() = default;

const EngineProgressReader::Progress& EngineProgressReader::request() {
  if (!state->reading) {
    state->reading = true;
    // The block takes copies of both functions and a weak State pointer, so it needs nothing from
    // the reader itself.
    queue->async([readOutput = readOutput, readWrite = readWrite, weak = std::weak_ptr<State>(state)] {
      Progress read{readOutput(), readWrite()};
      platform::MainQueue::async([weak, read = std::move(read)] {
        if (const auto state = weak.lock()) {
          state->latest = read;
          state->reading = false;
          ++state->completedReads;
        }
      });
    });
  }
  // Returns what arrived before this call: on the first call that is a default-constructed
  // Progress, since the read just started has not come back.
  return state->latest;
}

}  // namespace pellora
