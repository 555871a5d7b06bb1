/*
 * Creates the editor-paste HTML operation; the base HTML operation renders, shaped by the header's
 * overrides.
 */
#include "filelist/CopyToHTMLEditorOutputFormat.h"

namespace pellora {

std::shared_ptr<OutputFormatOperation> CopyToHTMLEditorOutputFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  return std::make_shared<CopyToHTMLEditorOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
