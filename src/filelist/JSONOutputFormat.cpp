/*
 * Renders the listed files as a JSON array built up in one string. render writes it, quoting the
 * member keys once up front and then writing each row as an object. A member's value is the node's
 * own field, written as a string, or else comes from appendValue, which picks the JSON form by the
 * value's kind. appendQuotedJSONString does all quoting and escaping, and each written file is
 * counted in currentFileCount_ for progress.
 */
#include "filelist/JSONOutputFormat.h"

#include <cstdio>
#include <vector>

#include "filelist/ItemOutputFormatter.h"
#include "filelist/OutputText.h"
#include "platform/core/UnicodeText.h"

namespace pellora {

void appendQuotedJSONString(std::string& output, std::string_view text) {
  // JSON text is UTF-8: a name that is not (a file named in another encoding) is written with its
  // invalid bytes replaced, so that the whole document still parses.
  if (!platform::isValidUtf8(text)) {
    appendQuotedJSONString(output, platform::withInvalidUtf8Replaced(text));
    return;
  }
  output += '"';
  size_t plain = 0;  // start of the run of characters written as they are
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes from 0x20 up, apart from the quotation mark and the backslash, stay in the current
    // run. This includes every byte of a multi-byte UTF-8 character, which JSON allows unescaped.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Copies the run that ends before the byte needing an escape; the next run starts after that
    // byte.
    output.append(text, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"': output += "\\\""; break;
      case '\\': output += "\\\\"; break;
      case '\n': output += "\\n"; break;
      case '\r': output += "\\r"; break;
      case '\t': output += "\\t"; break;
      case '\b': output += "\\b"; break;
      case '\f': output += "\\f"; break;
      default: {
        // Seven bytes hold the six characters of the escape and the terminating zero; byte 0x01,
        // for example, is written as backslash, u, 0001.
        char escaped[7];
        std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
        output += escaped;
      }
    }
  }
  // The last run, which is the whole text when nothing needed escaping.
  output.append(text, plain, text.size() - plain);
  output += '"';
}

// The JSON item formatter writes dates by jsonDateFormatMode rather than dateFormatMode.
JSONOutputOperation::JSONOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                                         std::shared_ptr<const FlatFileList> flatFileList)
    : RenderingOperation(outputEngine, dataModelSnapshot, std::move(flatFileList),
                         std::make_unique<JSONItemOutputFormatter>(dataModelSnapshot)),
      unit(indentationUnit(dataModelSnapshot.jsonIndentationMode)) {}

// Unlike the HTML output, no levels are taken off the count.
std::string JSONOutputOperation::tabs(std::int64_t count) const { return indentation(unit, count); }

void JSONOutputOperation::addLineBreak() { outputString_ += lineBreak(dataModelSnapshot.linebreaksMode); }

std::string JSONOutputOperation::outputValueForItem(const WrappedMetaDataValue& wrappedValue,
                                                    std::string_view columnName) const {
  std::string output;
  appendValue(output, wrappedValue, columnName);
  return output;
}

void JSONOutputOperation::appendValue(std::string& output, const WrappedMetaDataValue& wrappedValue,
                                      std::string_view columnName) const {
  // Booleans are always the literals true and false, and missing values null, so boolValuesMode
  // and nullValuesMode have no effect here. Only dates and numbers go through the item formatter,
  // and dates are then quoted as strings.
  if (const auto* text = wrappedValue.get<WrappedMetaDataValue::StringValue>()) {
    appendQuotedJSONString(output, text->value);
  } else if (const auto* date = wrappedValue.get<WrappedMetaDataValue::DateValue>()) {
    appendQuotedJSONString(output, itemFormatter->formatDate(date->value, columnName));
  } else if (const auto* flag = wrappedValue.get<WrappedMetaDataValue::BoolValue>()) {
    output += flag->value ? "true" : "false";
  } else if (const auto* number = wrappedValue.get<WrappedMetaDataValue::NSInteger>()) {
    output += itemFormatter->formatNumber(number->value, columnName);
  } else {
    output += "null";
  }
}

void JSONOutputOperation::render() {
  const auto& columns = dataModelSnapshot.columnList;
  const auto& files = flatFileList->files;
  const std::string_view lineEnd = lineBreak(dataModelSnapshot.linebreaksMode);
  // An object's opening brace ends its own line. Its closing brace is followed by a comma or a
  // line break inside the loop.
  const std::string objectStart = tabs(1) + "{" + std::string(lineEnd);
  const std::string objectEnd = tabs(1) + "}";
  // What comes before each member's value (its indentation and quoted name) is the same in every
  // object: written once here, not escaped again for every file.
  std::vector<std::string> memberStarts;
  // Keys are the column identifiers, escaped like any string value, and a colon follows directly
  // with no space.
  for (const std::string& columnId : columns) {
    std::string start = tabs(2);
    appendQuotedJSONString(start, columnId);
    start += ':';
    memberStarts.push_back(std::move(start));
  }
  const std::string memberEnd = "," + std::string(lineEnd);
  std::string& output = outputString_;
  output = "[";
  output += lineEnd;
  size_t file = 0;
  forEachListedRow(columns, [&](Node& node, std::vector<WrappedMetaDataValue>& values) {
    output += objectStart;
    for (size_t column = 0; column < columns.size(); ++column) {
      const std::string& columnId = columns[column];
      output += memberStarts[column];
      if (const auto* field = nodeFieldValue(node, columnId)) {
        appendQuotedJSONString(output, *field);
      } else {
        appendValue(output, values[column], columnId);
      }
      // Members are separated by a comma and a line break. The last one is followed by a line
      // break only, since JSON allows no trailing comma.
      output += column + 1 < columns.size() ? std::string_view(memberEnd) : lineEnd;
    }
    output += objectEnd;
    // file counts the objects written so far, and a comma is added only while it is below the
    // list's size. With three files, commas follow the first and second objects only.
    if (++file < files.size()) output += ',';
    output += lineEnd;
    // The first object tells roughly how long the text grows: room for all of them at once, rather
    // than copying the text over at every doubling.
    if (file == 1) output.reserve(output.size() + (output.size() + 16) * files.size() * 9 / 8);
    ++currentFileCount_;
  });
  // With no files, the result is only the opening bracket, a line break and the closing bracket.
  output += ']';
}

std::shared_ptr<OutputFormatOperation> JSONOutputFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  return std::make_shared<JSONOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
