/*
 * Parses a file URL text into a FileURL. The scheme and host are checked, the query and fragment
 * cut off, and percent escapes decoded; the path then goes to fileURLWithPath.
 */
#include "platform/core/FileURL.h"

namespace pellora::platform {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // An escape needs two more characters, so a final "%4", or "%zz", makes the whole text nothing
    // rather than being kept as it is.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexDigit(text[i + 1]);
    const int low = hexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// Only the text is lowered, so the prefix must be written in lower case.
bool startsWithCaseInsensitive(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != prefix[i]) return false;
  }
  return true;
}
}  // namespace

std::optional<FileURL> FileURL::fromURLString(std::string_view text) {
  if (!startsWithCaseInsensitive(text, "file://")) return std::nullopt;
  std::string_view rest = text.substr(7);
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  // With the length test below, this admits an empty host or exactly "localhost" in any case:
  // "localhostx" starts right but is 10 characters long.
  if (!host.empty() && !startsWithCaseInsensitive(host, "localhost")) return std::nullopt;
  if (host.size() > 9) return std::nullopt;
  std::string_view path = rest.substr(slash);
  path = path.substr(0, path.find_first_of("?#"));
  auto decoded = percentDecoded(path);
  // A decoded "%00" would end the path early once it is passed on as a C string, so it is turned
  // away.
  if (!decoded || decoded->find('\0') != std::string::npos) return std::nullopt;
  while (decoded->size() > 1 && decoded->back() == '/') decoded->pop_back();
  return fileURLWithPath(std::move(*decoded));
}

}  // namespace pellora::platform
