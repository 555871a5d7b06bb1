// Feeds arbitrary files to the audio and video readers (the container probe, the media asset and
// the movie's user data):
// they must neither crash nor hang, whatever the content.
#include <cstddef>
#include <cstdint>

#include "FileFuzzInput.h"
#include "platform/media/ContainerProbe.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/QuickTimeUserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = fuzzInputFile(data, size, ".mov");
  const auto probe = pellora::platform::probeContainer(path);
  const auto asset = pellora::platform::readMediaAsset(path);
  const auto userData = pellora::platform::readQuickTimeUserData(path);
  // (keeps the results in use)
  return probe && asset.commonMetadata.empty() && probe->streams.empty() && userData && userData->make.empty() ? 1 : 0;
}
