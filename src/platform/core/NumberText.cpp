#include "platform/core/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <charconv>
#include <system_error>
#include <string>

namespace pellora::platform {

namespace {
locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}
}  // namespace

std::optional<double> doubleFromText(std::string_view text) {
  if (text.empty() || text.front() == '\0' || std::isspace(static_cast<unsigned char>(text.front()))) {
    return std::nullopt;
  }
  // Plain decimal text, the usual case, is read without a copy; from_chars rounds as strtod does.
  // What it leaves (a "+" sign, hexadecimal, a value out of range) goes to strtod.
  double plain = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), plain);
  if (error == std::errc() && stop == text.data() + text.size()) return plain;
  const std::string terminated(text);  // an embedded NUL ends the conversion early, refusing the text
  char* end = nullptr;
  const double value = strtod_l(terminated.c_str(), &end, cLocale());
  if (end != terminated.c_str() + terminated.size()) return std::nullopt;
  return value;
}

}  // namespace pellora::platform
