#pragma once
// A rendering of the file list in one output format: an operation for the engine's queue that
// reports as computingOutput and builds its text.
#include <memory>
#include <string>

#include "filelist/OutputEngineOperationType.h"
#include "platform/core/Operation.h"

namespace pellora {

class OutputFormatOperationType : public OutputEngineOperationType {
 public:
  // The rendered text once the operation has finished, shared with whoever keeps it (the engine
  // keeps it without copying it); absent before the end and after a cancellation before the start.
  virtual std::shared_ptr<const std::string> outputString() const = 0;
};

// The base of the renderings that the formats hand the engine.
class OutputFormatOperation : public platform::Operation, public OutputFormatOperationType {};

}  // namespace pellora
