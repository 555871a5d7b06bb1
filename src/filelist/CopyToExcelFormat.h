#pragma once
// Tab-separated text as a spreadsheet takes it when pasted: the TSV layout with every cell enclosed
// in quotation marks, line breaks kept inside the cells, and every line ended by a line feed. Like
// every rendering it is kept by the engine; a rendering never touches the clipboard, so what the user
// copied stays there.
#include <memory>

#include "filelist/TSVOutputFormat.h"

namespace pellora {

class CopyToExcelOutputOperation : public TSVOutputOperation {
 public:
  CopyToExcelOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                             std::shared_ptr<const FlatFileList> flatFileList);

  void addLineBreak() override;

 protected:
  bool quotesCells() const override { return true; }
  bool encodesLineBreaks() const override { return false; }
};

class CopyToExcelFormat : public OutputFormatType {
 public:
  std::shared_ptr<OutputFormatOperation> getOutputOperation(const DataModelSnapshot& dataModelSnapshot,
                                                            OutputEngine& outputEngine,
                                                            std::shared_ptr<const FlatFileList> flatFileList) const override;
};

}  // namespace pellora
