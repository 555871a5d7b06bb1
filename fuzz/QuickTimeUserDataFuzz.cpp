// Feeds arbitrary files to the reader of a movie's user data, and arbitrary text to the ISO 6709
// position reader its ©xyz atom goes through: neither may crash, hang or run out of stack, however
// long the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FileFuzzInput.h"
#include "platform/media/QuickTimeUserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto position = pellora::platform::positionFromISO6709(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto userData = pellora::platform::readQuickTimeUserData(fuzzInputFile(data, size, ".mov"));
  // (keeps the results in use)
  return position && userData && userData->make.empty() ? 1 : 0;
}
