#pragma once
// The default format: renders no text and places nothing on the map (the files with GPS have their
// own markers); writes one diagnostic line a file. Counts its progress file by file.
#include <memory>

#include "filelist/OutputFormatType.h"
#include "filelist/RenderingOperation.h"

namespace pellora {

class CSVOutputOperation : public RenderingOperation {
 public:
  CSVOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                     std::shared_ptr<const FlatFileList> flatFileList);

 protected:
  void render() override;
};

class CSVOutputFormat : public OutputFormatType {
 public:
  std::shared_ptr<OutputFormatOperation> getOutputOperation(const DataModelSnapshot& dataModelSnapshot,
                                                            OutputEngine& outputEngine,
                                                            std::shared_ptr<const FlatFileList> flatFileList) const override;
};

}  // namespace pellora
