#pragma once
// The text rules the output formats share: line breaks, indentation units, quote doubling, column
// titles and the value of a column for a file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/FlatFileList.h"
#include "catalogue/MetadataItemFormatterType.h"
#include "catalogue/Node.h"

namespace pellora {

// By linebreaksMode: 1 "\r", 2 "\r\n", otherwise "\n".
std::string_view lineBreak(std::int64_t linebreaksMode);
// By an indentation option: 1 a tab, 2 to 7 one to six spaces, otherwise nothing.
std::string indentationUnit(std::int64_t indentationMode);
// The unit written `level` times; empty for a level below 1.
std::string indentation(const std::string& unit, std::int64_t level);
// Every double quotation mark written twice.
std::string doublingQuotes(std::string_view text);
// The column's display name, or its identifier; with `withAbbreviation`, followed by " (EXIF)",
// " (GPS)" or " (IPTC)" for a column of those tag spaces.
std::string columnTitle(const std::string& columnId, bool withAbbreviation);

// "name", "absolute_path", "file_name", "relative_path" and "absolute_parent_path" are the node's
// own fields, written as they are; null for any other column.
const std::string* nodeFieldValue(const Node& node, std::string_view columnId);
// A value as text, by its form: a text as it is, the rest through the formatter; no value (also
// for an unknown column) is the formatter's missing value.
std::string textOf(WrappedMetaDataValue value, const std::string& columnId, const MetadataItemFormatterType& formatter);
// The column's value as text: a node field as it is, any other value read from the node (blocking).
std::string columnValue(Node& node, const std::string& columnId, const MetadataItemFormatterType& formatter);

// Calls `row` for each file of the list, in order, with its values of the columns ([c] for
// columns[c]; nothing is read for the node-field columns, which stay without a value). Each file's
// values are read in one store lookup, into the same values from file to file; a file whose values
// have not been read is read then. With `abandoned`, it is asked before each file: once it answers
// true no further file is read or passed on, and false is returned.
bool forEachRow(const FlatFileList& list, const std::vector<std::string>& columns,
                const std::function<void(Node& node, std::vector<WrappedMetaDataValue>& values)>& row,
                const std::function<bool()>& abandoned = nullptr);

}  // namespace pellora
