#include "filelist/RenderingOperation.h"

#include "filelist/OutputEngine.h"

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
  if (stoppedEarly) return;
  finishedText = std::make_shared<const std::string>(std::move(outputString_));
  outputEngine.outputOperationFinished(*this);
}

}  // namespace pellora
