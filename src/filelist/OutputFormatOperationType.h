#pragma once
// A rendering of the file list in one output format: an operation for the engine's queue that
// reports as computingOutput and builds its text.
#include <string>

#include "filelist/OutputEngineOperationType.h"
#include "platform/core/Operation.h"

namespace pellora {

class OutputFormatOperationType : public OutputEngineOperationType {
 public:
  // The text rendered so far; complete once the operation has finished.
  virtual std::string outputString() const = 0;
};

// The base of the renderings that the formats hand the engine.
class OutputFormatOperation : public platform::Operation, public OutputFormatOperationType {};

}  // namespace pellora
