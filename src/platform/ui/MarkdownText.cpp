/*
 * Keeps the shared parser in a function-local static that starts as one rejecting every input, so
 * shared always has an object to return; install turns a null argument into a fresh rejecting
 * parser.
 */
#include "platform/ui/MarkdownText.h"

namespace pellora::platform {

namespace {
class RejectingMarkdownParser : public MarkdownParser {
 public:
  std::optional<std::string> parse(std::string_view) override { return std::nullopt; }
};

std::shared_ptr<MarkdownParser>& installed() {
  static std::shared_ptr<MarkdownParser> parser = std::make_shared<RejectingMarkdownParser>();
  return parser;
}
}  // namespace

MarkdownParser& MarkdownParser::shared() { return *installed(); }

void MarkdownParser::install(std::shared_ptr<MarkdownParser> parser) {
  installed() = parser != nullptr ? std::move(parser) : std::make_shared<RejectingMarkdownParser>();
}

}  // namespace pellora::platform
