#include "platform/core/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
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
  const std::string terminated(text);  // an embedded NUL ends the conversion early, refusing the text
  char* end = nullptr;
  const double value = strtod_l(terminated.c_str(), &end, cLocale());
  if (end != terminated.c_str() + terminated.size()) return std::nullopt;
  return value;
}

}  // namespace pellora::platform
