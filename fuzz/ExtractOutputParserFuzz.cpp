// Feeds arbitrary text to the extract output parser: it must neither crash nor hand on a key or a
// group that spans lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "readers/ExtractOutputParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  pellora::ExtractOutputParser::parse(answer, [](std::string_view group, std::string_view key, std::string_view) {
    if (group.find_first_of("\n\r:") != std::string_view::npos || key.find_first_of("\n\r:") != std::string_view::npos) {
      std::abort();
    }
  });
  return 0;
}
