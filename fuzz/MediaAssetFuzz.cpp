// Feeds arbitrary files to the audio and video readers (the container probe and the media asset):
// they must neither crash nor hang, whatever the content.
#include <cstddef>
#include <cstdint>

#include "FileFuzzInput.h"
#include "platform/media/ContainerProbe.h"
#include "platform/media/MediaAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = fuzzInputFile(data, size, ".mov");
  const auto probe = pellora::platform::probeContainer(path);
  const auto asset = pellora::platform::readMediaAsset(path);
  return probe && asset.commonMetadata.empty() && probe->streams.empty() ? 1 : 0;  // keeps the results in use
}
