#pragma once
// The file-list engine's progress as the status line reads it, made on demand.
#include <cstdint>

#include "filelist/OutputOperationTypeEnum.h"

namespace pellora {

struct OutputEngineViewModel {
  OutputOperationTypeEnum activeStage = OutputOperationTypeEnum::ready;
  std::int64_t currentNumberOfMetadataItems = 0;  // values stored in the metadata store so far
  std::int64_t currentNumberOfItems = 0;          // files of the engine's current list
  std::int64_t currentItemProcessing = 0;         // the running operation's count
  std::int64_t totalItemProcessing = 0;           // and its total
  bool indeterminateProgress = false;

  friend bool operator==(const OutputEngineViewModel&, const OutputEngineViewModel&) = default;
};

}  // namespace pellora
