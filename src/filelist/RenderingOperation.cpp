/*
 * A rendering runs its format's render step and then stores the text as a shared immutable string
 * before reporting to the engine. A cancellation seen by the row loop marks it abandoned, and it
 * then reports nothing.
 */
#include "filelist/RenderingOperation.h"

#include "filelist/OutputEngine.h"
#include "filelist/OutputText.h"

namespace pellora {

RenderingOperation::RenderingOperation(OutputEngine& outputEngine, DataModelSnapshot dataModelSnapshot,
                                       std::shared_ptr<const FlatFileList> flatFileList,
                                       std::unique_ptr<MetadataItemFormatterType> itemFormatter)
    : totalFileCount_(static_cast<std::int64_t>(flatFileList->files.size())),
      outputEngine(outputEngine),
      dataModelSnapshot(std::move(dataModelSnapshot)),
      flatFileList(std::move(flatFileList)),
      itemFormatter(std::move(itemFormatter)) {}

void RenderingOperation::main() {
  if (isCancelled()) return;
  render();
  // An abandoned rendering leaves finishedText null, so outputString() stays absent.
  if (abandoned_) return;
  finishedText = std::make_shared<const std::string>(std::move(outputString_));
  outputEngine.outputOperationFinished(*this);
}

void RenderingOperation::forEachListedRow(
    const std::vector<std::string>& columns,
    const std::function<void(Node& node, std::vector<WrappedMetaDataValue>& values)>& row) {
  // Only a cancellation seen by forEachRow sets abandoned_; a cancellation after the last row
  // still lets the rendering report.
  if (!forEachRow(*flatFileList, columns, row, [this] { return isCancelled(); })) abandoned_ = true;
}

}  // namespace pellora
