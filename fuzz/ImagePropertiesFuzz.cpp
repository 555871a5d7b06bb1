// Feeds arbitrary files to the image-properties reader and the desktop-search reader built on it:
// they must neither crash nor hang, whatever the content (videos renamed as images included).
#include <cstddef>
#include <cstdint>

#include "FileFuzzInput.h"
#include "platform/media/DesktopSearchItem.h"
#include "platform/media/ImageProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = fuzzInputFile(data, size, ".jpg");
  const auto properties = pellora::platform::copyImageProperties(path);
  const auto item = pellora::platform::DesktopSearchItem::create(path);
  return properties && item && properties->empty() ? 1 : 0;  // keeps the results in use
}
