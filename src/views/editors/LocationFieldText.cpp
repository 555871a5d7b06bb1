#include "views/editors/LocationFieldText.h"

#include "platform/core/UnicodeText.h"
#include "toolkit/text/TextExtensions.h"

namespace pellora::locationFieldText {

std::string oneLine(std::string_view text) {
  const std::string line = onOneLine(std::string(text));
  return std::string(platform::trimmed(line, platform::TrimmedCharacters::whitespaces));
}

}  // namespace pellora::locationFieldText
