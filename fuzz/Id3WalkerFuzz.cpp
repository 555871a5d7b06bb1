// Feeds arbitrary bytes to the ID3 walker: it must neither crash nor read outside the bytes.
#include <cstddef>
#include <cstdint>

#include "platform/media/Id3Tag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto tag = pellora::platform::walkId3Tag({data, size});
  size_t total = 0;
  if (tag) {
    for (const auto& frame : tag->frames) total += frame.identifier.size() + (frame.text ? frame.text->size() : 0);
  }
  return total == SIZE_MAX ? 1 : 0;  // keeps the results in use
}
