#include "platform/core/DebugText.h"

#include <cstdio>

namespace pellora::platform {

std::string debugDescription(std::string_view text) {
  std::string result = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': result += "\\\""; break;
      case '\'': result += "\\'"; break;
      case '\\': result += "\\\\"; break;
      case '\0': result += "\\0"; break;
      case '\t': result += "\\t"; break;
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char escaped[12];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
          result += escaped;
        } else {
          result += c;
        }
    }
  }
  return result + "\"";
}

}  // namespace pellora::platform
