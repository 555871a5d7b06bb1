#pragma once
// One output format: makes a new, not yet started rendering of a list. A format keeps no state
// that its renderings read.
#include <memory>

#include "filelist/OutputFormatOperationType.h"
#include "location/DataModelSnapshot.h"

namespace pellora {

class FlatFileList;
class OutputEngine;

class OutputFormatType {
 public:
  virtual ~OutputFormatType() = default;
  virtual std::shared_ptr<OutputFormatOperation> getOutputOperation(const DataModelSnapshot& dataModelSnapshot,
                                                                    OutputEngine& outputEngine,
                                                                    std::shared_ptr<const FlatFileList> flatFileList) const = 0;
};

}  // namespace pellora
