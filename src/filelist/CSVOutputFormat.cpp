#include "filelist/CSVOutputFormat.h"

#include <string>

#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "filelist/ItemOutputFormatter.h"
#include "platform/core/Log.h"
#include "readers/DataCoordinator.h"

namespace pellora {
namespace {
// One diagnostic line a file, with the latitude reference its image properties give. The catalogue
// gives the image-properties keys no source (a node would answer none for every file), so they are
// read from that reader's values, read once for a file that has not been read. The format places
// nothing on the map: files with GPS are shown by their own markers, and pins drawn over those
// would hide their colours and take their clicks.
void printLatitudeReference(const std::shared_ptr<Node>& node) {
  constexpr auto source = MetadataSource::imageIO;
  auto& store = MetadataStorage::shared();
  if (!store.boolValueExistsAndIsTrue(node->absolutePath, "retrieved", source)) {
    if (const auto read = DataCoordinator::readFor(source)) read(node);
  }
  const auto reference = store.getStringValue(node->absolutePath, "gps_latitude_ref", source);
  platform::printLine("latitude reference: " + reference.value_or("none"));
}
}  // namespace

CSVOutputOperation::CSVOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                                       std::shared_ptr<const FlatFileList> flatFileList)
    : RenderingOperation(outputEngine, dataModelSnapshot, std::move(flatFileList),
                         std::make_unique<CSVItemOutputFormatter>(dataModelSnapshot)) {}

void CSVOutputOperation::render() {
  for (const auto& node : flatFileList->files) {
    printLatitudeReference(node);
    ++currentFileCount_;
  }
}

std::shared_ptr<OutputFormatOperation> CSVOutputFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  return std::make_shared<CSVOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
