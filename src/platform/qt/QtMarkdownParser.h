#pragma once
// Markdown through Qt's own parser.
#include "platform/ui/MarkdownText.h"

namespace pellora::platform {

class QtMarkdownParser : public MarkdownParser {
 public:
  std::optional<std::string> parse(std::string_view markdown) override;
};

}  // namespace pellora::platform
