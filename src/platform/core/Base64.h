#pragma once
// Standard Base64 (the RFC 4648 alphabet, closing "=" signs, no line breaks).
#include <string>
#include <string_view>

namespace pellora::platform {

std::string base64Encoded(std::string_view bytes);

}  // namespace pellora::platform
