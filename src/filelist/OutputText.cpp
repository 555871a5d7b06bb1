/*
 * Shared text helpers for the output formats: small pure functions for line breaks, indentation
 * and quoting, column titles taken from the tag manager's tables, and per-file column values.
 * forEachRow works out the read keys and coordinate columns once, from the first file and the
 * column list. It reuses them for every file and rewrites coordinate text before each row is
 * passed on.
 */
#include "filelist/OutputText.h"

#include <algorithm>

#include "catalogue/CoordinateText.h"
#include "catalogue/DescriptiveTagSpace.h"
#include "catalogue/TagManager.h"
#include "platform/core/NumberText.h"

namespace pellora {

std::string_view lineBreak(std::int64_t linebreaksMode) {
  switch (linebreaksMode) {
    case 1: return "\r";
    case 2: return "\r\n";
    default: return "\n";
  }
}

std::string indentationUnit(std::int64_t indentationMode) {
  if (indentationMode == 1) return "\t";
  // The space count is the mode minus one: mode 4 gives three spaces, mode 7 gives six.
  if (indentationMode >= 2 && indentationMode <= 7) return std::string(static_cast<size_t>(indentationMode - 1), ' ');
  return "";
}

// A tab unit at level 3 gives three tabs; a level of 0 or below skips the loop and gives an empty
// string.
std::string indentation(const std::string& unit, std::int64_t level) {
  std::string text;
  for (std::int64_t i = 0; i < level; ++i) text += unit;
  return text;
}

std::string doublingQuotes(std::string_view text) {
  std::string doubled;
  // The reserve covers the text as given; each quote adds one character, so a text with two quotes
  // comes out two characters longer.
  doubled.reserve(text.size());
  for (const char c : text) {
    doubled += c;
    if (c == '"') doubled += '"';
  }
  return doubled;
}

std::string columnTitle(const std::string& columnId, bool withAbbreviation) {
  const auto& tags = TagManager::shared();
  const auto name = tags.columnNameTranslations.find(columnId);
  // An identifier with no translation is its own title, and its tag-space abbreviation is still
  // looked up.
  std::string title = name == tags.columnNameTranslations.end() ? columnId : name->second;
  if (!withAbbreviation) return title;
  const auto space = tags.columnIDsToDescriptiveTagSpaceMapping.find(columnId);
  if (space == tags.columnIDsToDescriptiveTagSpaceMapping.end()) return title;
  // When localizedAbbreviation gives nothing for the tag space, the plain title is kept.
  if (const auto abbreviation = localizedAbbreviation(space->second)) title += " (" + *abbreviation + ")";
  return title;
}

const std::string* nodeFieldValue(const Node& node, std::string_view columnId) {
  if (columnId == "name") return &node.name;
  if (columnId == "absolute_path") return &node.absolutePath;
  if (columnId == "file_name") return &node.fileName;
  if (columnId == "relative_path") return &node.relativePath;
  if (columnId == "absolute_parent_path") return &node.absoluteParentPath;
  return nullptr;
}

std::string textOf(WrappedMetaDataValue value, const std::string& columnId, const MetadataItemFormatterType& formatter) {
  // The value is taken by value so its text can be moved out instead of copied.
  if (auto* text = value.get<WrappedMetaDataValue::StringValue>()) return std::move(text->value);
  if (const auto* date = value.get<WrappedMetaDataValue::DateValue>()) return formatter.formatDate(date->value, columnId);
  if (const auto* flag = value.get<WrappedMetaDataValue::BoolValue>()) return formatter.formatBoolValue(flag->value, columnId);
  if (const auto* number = value.get<WrappedMetaDataValue::NSInteger>()) {
    return formatter.formatNumber(number->value, columnId);
  }
  return formatter.formatNullValue(columnId);
}

std::string columnValue(Node& node, const std::string& columnId, const MetadataItemFormatterType& formatter) {
  // The node's own fields are returned without going to the metadata store.
  if (const auto* field = nodeFieldValue(node, columnId)) return *field;
  return textOf(node.getWrappedValueSync(columnId), columnId, formatter);
}

bool forEachRow(const FlatFileList& list, const std::vector<std::string>& columns,
                const std::function<void(Node& node, std::vector<WrappedMetaDataValue>& values)>& row,
                const std::function<bool()>& abandoned) {
  // Returning here keeps front() from being called on an empty list.
  if (list.files.empty()) return true;
  // The node-field columns are written from the nodes themselves: nothing is read for them (an empty
  // key has no value).
  std::vector<std::string> keys = columns;
  for (std::string& key : keys) {
    // A cleared key keeps its index, so keys[c] and values[c] still line up with columns[c].
    if (nodeFieldValue(*list.files.front(), key)) key.clear();
  }
  // The keys are resolved once, on the first file, and that resolution is passed to every file's
  // read.
  const Node::RowKeys resolved = list.files.front()->rowKeys(keys);
  std::vector<size_t> coordinateColumns;
  for (size_t column = 0; column < keys.size(); ++column) {
    if (isCoordinateKey(keys[column])) coordinateColumns.push_back(column);
  }
  std::vector<WrappedMetaDataValue> values(columns.size());
  for (const auto& node : list.files) {
    // The check runs before each file, so a cancellation during one file's read takes effect at
    // the next file.
    if (abandoned && abandoned()) return false;
    node->getRowSync(keys, resolved, values);
    // The position as read, in the form its editors show: "+2.294481", not ExifTool's 2.29448100008889.
    for (const size_t column : coordinateColumns) {
      auto* text = values[column].get<WrappedMetaDataValue::StringValue>();
      // A text that does not parse as a number, or whose normalized form is empty, stays as it was
      // read.
      const auto number = text ? platform::doubleFromText(text->value) : std::nullopt;
      if (std::string shown = number ? normalizedCoordinateText(*number) : ""; !shown.empty()) text->value = std::move(shown);
    }
    // The same values vector is overwritten by the next file, so `row` must copy anything it
    // keeps.
    row(*node, values);
  }
  return true;
}

}  // namespace pellora
