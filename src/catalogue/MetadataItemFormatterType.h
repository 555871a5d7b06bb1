#pragma once
// Turns the typed forms of a metadata value into text, by the rules of one output or display.
// No implementation looks at the column identifier; it is there for formats that might.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Date.h"

namespace pellora {

class MetadataItemFormatterType {
 public:
  virtual ~MetadataItemFormatterType() = default;
  virtual std::string formatDate(platform::Date date, std::string_view columnName) const = 0;
  // The text that stands for a missing value.
  virtual std::string formatNullValue(std::string_view columnName) const = 0;
  virtual std::string formatBoolValue(bool value, std::string_view columnName) const = 0;
  virtual std::string formatNumber(std::int64_t number, std::string_view columnName) const = 0;
};

}  // namespace pellora
