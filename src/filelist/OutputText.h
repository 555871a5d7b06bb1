#pragma once
// The text rules the output formats share: line breaks, indentation units, quote doubling, column
// titles and the value of a column for a file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
// own fields, written as they are; none for any other column.
std::optional<std::string> nodeFieldValue(const Node& node, std::string_view columnId);
// The column's value as text: a node field as it is, any other value read from the node (blocking)
// and written by its form through the formatter; an unknown column is a missing value.
std::string columnValue(Node& node, const std::string& columnId, const MetadataItemFormatterType& formatter);

}  // namespace pellora
