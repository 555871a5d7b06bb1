#pragma once
// The item formatter of the preview tables and the info pane. Nodes keep one, with medium date and
// short time, and use its date formatter to show date values as text.
#include <string>
#include <utility>

#include "catalogue/MetadataItemFormatterType.h"
#include "platform/core/DateFormatter.h"

namespace pellora {

class PreviewTableItemFormatter : public MetadataItemFormatterType {
 public:
  explicit PreviewTableItemFormatter(platform::DateFormatter dateFormatter)
      : dateFormatter(std::move(dateFormatter)) {}

  std::string formatDate(platform::Date date, std::string_view) const override { return dateFormatter.string(date); }
  std::string formatNullValue(std::string_view) const override { return "Null"; }
  std::string formatBoolValue(bool value, std::string_view) const override { return value ? "true" : "false"; }
  std::string formatNumber(std::int64_t number, std::string_view) const override { return std::to_string(number); }

  platform::DateFormatter dateFormatter;
};

}  // namespace pellora
