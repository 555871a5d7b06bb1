#pragma once
// A compiled regular expression with ICU's meaning (\s and \d are Unicode classes, "°" is one
// character; no options: case-sensitive, "^" and "$" anchor the whole text). Safe to share
// between threads: each match uses its own matcher.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::platform {

class RegularExpression {
 public:
  // Nothing, with ICU's reason in `error`, when the pattern does not compile.
  static std::optional<RegularExpression> make(std::string_view pattern, std::string* error = nullptr);

  // The first match's capture groups (index 0 the whole match; a group that took no part is
  // empty); nothing without a match.
  std::optional<std::vector<std::string>> firstMatch(std::string_view text) const;

 private:
  struct Compiled;
  explicit RegularExpression(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace pellora::platform
