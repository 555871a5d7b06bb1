#include "filelist/CopyToHTMLEditorOutputFormat.h"

#include "platform/core/MainQueue.h"
#include "platform/core/Pasteboard.h"

namespace pellora {

void CopyToHTMLEditorOutputOperation::reported() {
  platform::MainQueue::async([text = outputString_] {
    auto& pasteboard = platform::Pasteboard::general();
    pasteboard.clearContents();
    pasteboard.setString(text, platform::Pasteboard::Type::html);
    pasteboard.setString(text, platform::Pasteboard::Type::string);
  });
}

std::shared_ptr<OutputFormatOperation> CopyToHTMLEditorOutputFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  return std::make_shared<CopyToHTMLEditorOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
