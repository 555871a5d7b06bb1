#pragma once
// The file list as a JSON array: one object per file, one member per column, in column order.
// Texts and dates are strings, integers numbers, booleans true or false, missing values null. The
// text is always valid JSON: keys are always quoted, and keys and strings are escaped as JSON
// requires. Counts its progress file by file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/WrappedMetaDataValue.h"
#include "filelist/OutputFormatType.h"
#include "filelist/RenderingOperation.h"

namespace pellora {

// Appends the text as a JSON string, quotation marks included.
void appendQuotedJSONString(std::string& output, std::string_view text);

class JSONOutputOperation : public RenderingOperation {
 public:
  JSONOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                      std::shared_ptr<const FlatFileList> flatFileList);

  // The indentation unit written `count` times; empty below 1.
  std::string tabs(std::int64_t count) const;
  void addLineBreak();
  // The JSON form of one value.
  std::string outputValueForItem(const WrappedMetaDataValue& wrappedValue, std::string_view columnName) const;

 protected:
  void render() override;

 private:
  void appendValue(std::string& output, const WrappedMetaDataValue& wrappedValue, std::string_view columnName) const;

  const std::string unit;
};

class JSONOutputFormat : public OutputFormatType {
 public:
  std::shared_ptr<OutputFormatOperation> getOutputOperation(const DataModelSnapshot& dataModelSnapshot,
                                                            OutputEngine& outputEngine,
                                                            std::shared_ptr<const FlatFileList> flatFileList) const override;
};

}  // namespace pellora
