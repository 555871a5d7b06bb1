/*
 * Wraps an ICU RegexPattern: make compiles the pattern once from UTF-8, and copies of the object
 * share it through a pointer to const. firstMatch converts each text to UTF-16 and makes a fresh
 * matcher over it, so matches never share matcher state.
 */
#include "platform/core/RegularExpression.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace pellora::platform {

struct RegularExpression::Compiled {
  std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {
icu::UnicodeString toUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}
}  // namespace

std::optional<RegularExpression> RegularExpression::make(std::string_view pattern, std::string* error) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(toUnicode(pattern), 0, parseError, status));
  if (U_FAILURE(status) || !compiled) {
    // u_errorName gives the status's ICU name, such as U_REGEX_RULE_SYNTAX.
    if (error) *error = u_errorName(status);
    return std::nullopt;
  }
  return RegularExpression(std::make_shared<const Compiled>(Compiled{std::move(compiled)}));
}

std::optional<std::vector<std::string>> RegularExpression::firstMatch(std::string_view text) const {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString input = toUnicode(text);
  std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
  // find reports errors through status as well as its result, so status is checked again after it.
  if (U_FAILURE(status) || !matcher || !matcher->find(status) || U_FAILURE(status)) return std::nullopt;
  std::vector<std::string> groups;
  // groupCount leaves out group 0, hence <=: "(a)(b)?" gives three strings.
  for (int32_t group = 0; group <= matcher->groupCount(); ++group) {
    std::string utf8;
    matcher->group(group, status).toUTF8String(utf8);
    groups.push_back(U_SUCCESS(status) ? std::move(utf8) : std::string());
    // ICU calls do nothing once status has failed, so it is reset for the next group.
    status = U_ZERO_ERROR;
  }
  return groups;
}

}  // namespace pellora::platform
