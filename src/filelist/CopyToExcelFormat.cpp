/*
 * The spreadsheet-paste variant of the TSV operation: it reuses TSVOutputOperation with its own
 * cell formatter and overrides only the line break, while the format object creates a new
 * operation for each request.
 */
#include "filelist/CopyToExcelFormat.h"

#include "filelist/ItemOutputFormatter.h"

namespace pellora {

CopyToExcelOutputOperation::CopyToExcelOutputOperation(OutputEngine& outputEngine,
                                                       const DataModelSnapshot& dataModelSnapshot,
                                                       std::shared_ptr<const FlatFileList> flatFileList)
    : TSVOutputOperation(outputEngine, dataModelSnapshot, std::move(flatFileList),
                         std::make_unique<CopyToExcelItemOutputFormatter>(dataModelSnapshot)) {}

// Appends one line feed to the buffer the TSV operation fills, with nothing before it.
void CopyToExcelOutputOperation::addLineBreak() { outputString_ += '\n'; }

std::shared_ptr<OutputFormatOperation> CopyToExcelFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  return std::make_shared<CopyToExcelOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
