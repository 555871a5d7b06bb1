#include "filelist/CopyToExcelFormat.h"

#include "filelist/ItemOutputFormatter.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Pasteboard.h"

namespace pellora {

CopyToExcelOutputOperation::CopyToExcelOutputOperation(OutputEngine& outputEngine,
                                                       const DataModelSnapshot& dataModelSnapshot,
                                                       std::shared_ptr<const FlatFileList> flatFileList)
    : TSVOutputOperation(outputEngine, dataModelSnapshot, std::move(flatFileList),
                         std::make_unique<CopyToExcelItemOutputFormatter>(dataModelSnapshot)) {}

void CopyToExcelOutputOperation::addLineBreak() { outputString_ += '\n'; }

void CopyToExcelOutputOperation::reported() {
  platform::MainQueue::async([text = outputString_] {
    auto& pasteboard = platform::Pasteboard::general();
    pasteboard.clearContents();
    pasteboard.setString(text, platform::Pasteboard::Type::string);
  });
}

std::shared_ptr<OutputFormatOperation> CopyToExcelFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  return std::make_shared<CopyToExcelOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
