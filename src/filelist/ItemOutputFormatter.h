#pragma once
// The item formatters of the text outputs: dates by the date option given (the JSON format passes
// its own), missing values and booleans by the snapshot's options, numbers in plain digits. The
// four formats' formatters behave alike; each format names its own.
#include <cstdint>
#include <string>

#include "catalogue/MetadataItemFormatterType.h"
#include "location/DataModelSnapshot.h"
#include "platform/core/DateFormatter.h"

namespace pellora {

// The date formatter of a date option: 0 "yyyy-MM-dd", 1 "yyyy-MM-dd HH:mm:ss" in German, 2
// "yyyy-MM-dd hh:mm:ss a" with the root locale's AM/PM, anything else medium date and short time.
platform::DateFormatter makeOutputDateFormatter(std::int64_t dateMode);

class ItemOutputFormatter : public MetadataItemFormatterType {
 public:
  ItemOutputFormatter(DataModelSnapshot dataModelSnapshot, std::int64_t dateMode);

  std::string formatDate(platform::Date date, std::string_view columnName) const override;
  // By nullValuesMode: 1 "Null", 2 "n/a", 3 "nil", 4 "none", otherwise empty.
  std::string formatNullValue(std::string_view columnName) const override;
  // By boolValuesMode: 1 yes/no, 2 TRUE/FALSE, 3 YES/NO, 4 1/0, otherwise true/false.
  std::string formatBoolValue(bool value, std::string_view columnName) const override;
  std::string formatNumber(std::int64_t number, std::string_view columnName) const override;

  const DataModelSnapshot dataModelSnapshot;
  const platform::DateFormatter dateFormatter;
};

struct CSVItemOutputFormatter : ItemOutputFormatter {
  explicit CSVItemOutputFormatter(const DataModelSnapshot& snapshot)
      : ItemOutputFormatter(snapshot, snapshot.dateFormatMode) {}
};
struct HTMLItemOutputFormatter : ItemOutputFormatter {
  explicit HTMLItemOutputFormatter(const DataModelSnapshot& snapshot)
      : ItemOutputFormatter(snapshot, snapshot.dateFormatMode) {}
};
struct CopyToExcelItemOutputFormatter : ItemOutputFormatter {
  explicit CopyToExcelItemOutputFormatter(const DataModelSnapshot& snapshot)
      : ItemOutputFormatter(snapshot, snapshot.dateFormatMode) {}
};
struct JSONItemOutputFormatter : ItemOutputFormatter {
  explicit JSONItemOutputFormatter(const DataModelSnapshot& snapshot)
      : ItemOutputFormatter(snapshot, snapshot.jsonDateFormatMode) {}
};

}  // namespace pellora
