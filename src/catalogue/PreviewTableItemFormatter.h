#pragma once
// The item formatter of the preview tables and the info pane. Nodes keep one, with medium date and
// short time, and use its date formatter to show date values as text.
#include <utility>

#include "platform/core/DateFormatter.h"

namespace pellora {

class PreviewTableItemFormatter {
 public:
  explicit PreviewTableItemFormatter(platform::DateFormatter dateFormatter)
      : dateFormatter(std::move(dateFormatter)) {}

  platform::DateFormatter dateFormatter;
};

}  // namespace pellora
