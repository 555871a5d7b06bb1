#include "filelist/CSVOutputFormat.h"

#include <string>

#include "catalogue/Node.h"
#include "filelist/ItemOutputFormatter.h"
#include "platform/core/Log.h"

namespace pellora {
namespace {
// One diagnostic line a file, with the latitude reference its image properties would give. The
// format places nothing on the map: files with GPS are shown by their own markers, and pins drawn
// over those would hide their colours and take their clicks.
void printLatitudeReference(Node& node) {
  const auto value = node.getWrappedValueSync("gps_latitude_ref");
  const auto* reference = value.get<WrappedMetaDataValue::StringValue>();
  platform::printLine("latitude reference: " + (reference != nullptr ? reference->value : std::string("none")));
}
}  // namespace

CSVOutputOperation::CSVOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                                       std::shared_ptr<const FlatFileList> flatFileList)
    : RenderingOperation(outputEngine, dataModelSnapshot, std::move(flatFileList),
                         std::make_unique<CSVItemOutputFormatter>(dataModelSnapshot)) {}

void CSVOutputOperation::render() {
  for (const auto& node : flatFileList->files) {
    printLatitudeReference(*node);
    ++currentFileCount_;
  }
}

std::shared_ptr<OutputFormatOperation> CSVOutputFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  return std::make_shared<CSVOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
