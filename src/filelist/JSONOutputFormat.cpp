#include "filelist/JSONOutputFormat.h"

#include <cstdio>

#include "filelist/ItemOutputFormatter.h"
#include "filelist/OutputText.h"

namespace pellora {

std::string quotedJSONString(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  for (const char c : text) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      case '\b': quoted += "\\b"; break;
      case '\f': quoted += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[7];
          std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
          quoted += escaped;
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

JSONOutputOperation::JSONOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                                         std::shared_ptr<const FlatFileList> flatFileList)
    : RenderingOperation(outputEngine, dataModelSnapshot, std::move(flatFileList),
                         std::make_unique<JSONItemOutputFormatter>(dataModelSnapshot)),
      unit(indentationUnit(dataModelSnapshot.jsonIndentationMode)) {}

std::string JSONOutputOperation::tabs(std::int64_t count) const { return indentation(unit, count); }

void JSONOutputOperation::addLineBreak() { outputString_ += lineBreak(dataModelSnapshot.linebreaksMode); }

std::string JSONOutputOperation::outputValueForItem(const WrappedMetaDataValue& wrappedValue,
                                                    std::string_view columnName) const {
  if (const auto* text = wrappedValue.get<WrappedMetaDataValue::StringValue>()) return quotedJSONString(text->value);
  if (const auto* date = wrappedValue.get<WrappedMetaDataValue::DateValue>()) {
    return quotedJSONString(itemFormatter->formatDate(date->value, columnName));
  }
  if (const auto* flag = wrappedValue.get<WrappedMetaDataValue::BoolValue>()) return flag->value ? "true" : "false";
  if (const auto* number = wrappedValue.get<WrappedMetaDataValue::NSInteger>()) {
    return itemFormatter->formatNumber(number->value, columnName);
  }
  return "null";
}

void JSONOutputOperation::render() {
  const auto& columns = dataModelSnapshot.columnList;
  const auto& files = flatFileList->files;
  const std::string objectIndentation = tabs(1);
  const std::string memberIndentation = tabs(2);
  outputString_ = "[";
  addLineBreak();
  for (size_t file = 0; file < files.size(); ++file) {
    Node& node = *files[file];
    outputString_ += objectIndentation + "{";
    addLineBreak();
    for (size_t column = 0; column < columns.size(); ++column) {
      const std::string& columnId = columns[column];
      outputString_ += memberIndentation;
      outputString_ += quotedJSONString(columnId);
      outputString_ += ':';
      if (const auto field = nodeFieldValue(node, columnId)) {
        outputString_ += quotedJSONString(*field);
      } else {
        outputString_ += outputValueForItem(node.getWrappedValueSync(columnId), columnId);
      }
      if (column + 1 < columns.size()) outputString_ += ',';
      addLineBreak();
    }
    outputString_ += objectIndentation + "}";
    if (file + 1 < files.size()) outputString_ += ',';
    addLineBreak();
    ++currentFileCount_;
  }
  outputString_ += "]";
}

std::shared_ptr<OutputFormatOperation> JSONOutputFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  return std::make_shared<JSONOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
