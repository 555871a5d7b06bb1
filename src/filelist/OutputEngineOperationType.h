#pragma once
// What every operation on the engine's queue reports while it runs. Read from other threads: an
// operation keeps the values it changes while running in atomics.
#include <cstdint>

#include "filelist/OutputOperationTypeEnum.h"

namespace pellora {

class OutputEngineOperationType {
 public:
  virtual ~OutputEngineOperationType() = default;
  virtual std::int64_t currentFileCount() const = 0;
  virtual std::int64_t totalFileCount() const = 0;
  virtual OutputOperationTypeEnum type() const = 0;
  virtual bool indeterminateProgress() const = 0;
};

}  // namespace pellora
