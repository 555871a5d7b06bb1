#pragma once
// Turns Markdown into the text it shows: paragraphs and list items follow each other without a
// separator, a hard line break becomes a line feed. The backend installs the real parser; without
// one every text is rejected and shown as written.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pellora::platform {

class MarkdownParser {
 public:
  virtual ~MarkdownParser() = default;
  // The shown text, or nothing when the Markdown is rejected.
  virtual std::optional<std::string> parse(std::string_view markdown) = 0;

  // The installed parser (main thread).
  static MarkdownParser& shared();
  // Installs a parser; null goes back to the one that rejects everything.
  static void install(std::shared_ptr<MarkdownParser> parser);
};

}  // namespace pellora::platform
