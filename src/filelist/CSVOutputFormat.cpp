#include "filelist/CSVOutputFormat.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/HashedText.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "filelist/ItemOutputFormatter.h"
#include "platform/core/Log.h"

namespace pellora {
namespace {
// The lines of a batch of files go out in one write.
constexpr std::size_t filesPerBatch = 2048;
}  // namespace

CSVOutputOperation::CSVOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                                       std::shared_ptr<const FlatFileList> flatFileList)
    : RenderingOperation(outputEngine, dataModelSnapshot, std::move(flatFileList),
                         std::make_unique<CSVItemOutputFormatter>(dataModelSnapshot)) {}

// One diagnostic line a file, with the latitude reference of its image properties as the store
// holds them. The catalogue gives the image-properties keys no source (a node would answer none for
// every file), so they are looked up under that reader's own source. Nothing is read here: reading
// every file's image properties would hold the engine's only worker for seconds a thousand files,
// and go on reading files that have left the list; a file whose image properties have not been read
// has no reference yet. The format places nothing on the map: files with GPS are shown by their own
// markers, and pins drawn over those would hide their colours and take their clicks.
void CSVOutputOperation::render() {
  const HashedText key("gps_latitude_ref");
  const auto& files = flatFileList->files;
  std::vector<std::string_view> paths;
  std::string lines;
  for (std::size_t batch = 0; batch < files.size(); batch += filesPerBatch) {
    const std::size_t end = std::min(files.size(), batch + filesPerBatch);
    paths.clear();
    for (std::size_t i = batch; i < end; ++i) paths.push_back(files[i]->absolutePath);
    lines.clear();
    for (const auto& value : MetadataStorage::shared().getWrappedValuesIfRetrieved(paths, key, MetadataSource::imageIO)) {
      const auto* reference = value ? value->get<WrappedMetaDataValue::StringValue>() : nullptr;
      if (!lines.empty()) lines += '\n';
      lines += "latitude reference: ";
      lines += reference != nullptr ? std::string_view(reference->value) : std::string_view("none");
    }
    platform::debugLog(lines);
    currentFileCount_ += static_cast<std::int64_t>(end - batch);
  }
}

std::shared_ptr<OutputFormatOperation> CSVOutputFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  return std::make_shared<CSVOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
