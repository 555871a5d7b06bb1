#pragma once
// The output settings, sort orders, sources and columns as they were when a scan, re-sort or
// rendering started; the operation reads only this copy.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/SortMode.h"
#include "location/OutputFormatIndexEnum.h"

namespace pellora {

struct DataModelSnapshot {
  OutputFormatIndexEnum outputFormat = OutputFormatIndexEnum::CSV;
  SortMode firstSortMode = SortMode::nameAndSequenceAscending;
  SortMode secondSortMode = SortMode::nameAndSequenceAscending;
  bool quoteStrings = true;
  std::int64_t includeColumnTitlesMode = 0;
  std::int64_t boolValuesMode = 0;
  std::int64_t nullValuesMode = 0;
  std::int64_t dateFormatMode = 0;
  std::int64_t multiLineMode = 0;
  std::int64_t linebreaksMode = 0;
  std::int64_t encodingMode = 0;
  std::int64_t htmlIndentationMode = 1;
  std::int64_t htmlColumnIdHeaderMode = 0;
  std::int64_t htmlColumnClassMode = 0;
  std::int64_t jsonIndentationMode = 1;
  std::int64_t jsonDateFormatMode = 1;
  std::vector<std::string> sourceList;  // stored source paths, in stored order
  std::vector<std::string> columnList;  // stored column identifiers, in stored order

  friend bool operator==(const DataModelSnapshot&, const DataModelSnapshot&) = default;
};

}  // namespace pellora
