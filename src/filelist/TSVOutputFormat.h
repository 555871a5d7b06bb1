#pragma once
// Tab-separated text: an optional title line, then one line per file, cells joined by tabs. Cells
// are line-break encoded when multiLineMode is 1, have their quotation marks doubled, and are
// enclosed in quotation marks when quoteStrings is set; every line ends with the chosen line break.
#include <memory>
#include <string>

#include "filelist/OutputFormatType.h"
#include "filelist/RenderingOperation.h"

namespace pellora {

class TSVOutputOperation : public RenderingOperation {
 public:
  TSVOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                     std::shared_ptr<const FlatFileList> flatFileList);

  // Appends the line end.
  virtual void addLineBreak();

 protected:
  TSVOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                     std::shared_ptr<const FlatFileList> flatFileList,
                     std::unique_ptr<MetadataItemFormatterType> itemFormatter);
  void render() override;
  virtual bool quotesCells() const;
  virtual bool encodesLineBreaks() const;

 private:
  void appendCell(const std::string& text, bool first);
};

class TSVOutputFormat : public OutputFormatType {
 public:
  std::shared_ptr<OutputFormatOperation> getOutputOperation(const DataModelSnapshot& dataModelSnapshot,
                                                            OutputEngine& outputEngine,
                                                            std::shared_ptr<const FlatFileList> flatFileList) const override;
};

}  // namespace pellora
