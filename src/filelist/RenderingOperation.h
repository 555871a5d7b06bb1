#pragma once
// What the renderings of the output formats share: the snapshot they were launched with (never
// the live model, so later option changes do not reach them), the list, an item formatter and the
// growing text. A rendering cancelled before it starts renders and reports nothing; one cancelled
// while it renders, maybe waiting for files to be read, stops before the next file and reports
// nothing: whatever cancelled it (new sources, another order, new columns, the engine's end)
// brings a rendering of the newer list, or none is wanted.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/FlatFileList.h"
#include "catalogue/MetadataItemFormatterType.h"
#include "catalogue/Node.h"
#include "catalogue/WrappedMetaDataValue.h"
#include "filelist/OutputFormatOperationType.h"
#include "location/DataModelSnapshot.h"

namespace pellora {

class OutputEngine;

class RenderingOperation : public OutputFormatOperation {
 public:
  RenderingOperation(OutputEngine& outputEngine, DataModelSnapshot dataModelSnapshot,
                     std::shared_ptr<const FlatFileList> flatFileList,
                     std::unique_ptr<MetadataItemFormatterType> itemFormatter);

  void main() final;

  std::int64_t currentFileCount() const override { return currentFileCount_; }
  std::int64_t totalFileCount() const override { return totalFileCount_; }
  OutputOperationTypeEnum type() const override { return OutputOperationTypeEnum::computingOutput; }
  bool indeterminateProgress() const override { return false; }
  std::shared_ptr<const std::string> outputString() const override { return finishedText; }

 protected:
  // Builds outputString_ from the list, on the engine's worker thread; it is then moved, not copied,
  // into the finished text.
  virtual void render() = 0;
  // forEachRow over the list, stopping once the rendering is cancelled (the text is then dropped).
  void forEachListedRow(const std::vector<std::string>& columns,
                        const std::function<void(Node& node, std::vector<WrappedMetaDataValue>& values)>& row);

  std::atomic<std::int64_t> currentFileCount_{0};
  const std::int64_t totalFileCount_;
  OutputEngine& outputEngine;
  const DataModelSnapshot dataModelSnapshot;
  const std::shared_ptr<const FlatFileList> flatFileList;
  std::string outputString_;
  const std::unique_ptr<MetadataItemFormatterType> itemFormatter;

 private:
  std::shared_ptr<const std::string> finishedText;
  bool abandoned_ = false;
};

}  // namespace pellora
