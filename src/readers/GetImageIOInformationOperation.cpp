/*
 * Plugs the image-property reader into RetrievalOperation. The constructor registers
 * retrieveInformation for the imageIO source, and readWith gives the lambda the path and
 * generation under which ImageIOHelper stores every tag.
 */
#include "readers/GetImageIOInformationOperation.h"

#include "readers/ImageIOHelper.h"

namespace pellora {

GetImageIOInformationOperation::GetImageIOInformationOperation(std::shared_ptr<Node> node)
    : RetrievalOperation(std::move(node), MetadataSource::imageIO, &retrieveInformation) {}

void GetImageIOInformationOperation::retrieveInformation(const std::shared_ptr<Node>& node) {
  readWith(node, MetadataSource::imageIO, [](const std::string& path, std::uint64_t generation) {
    ImageIOHelper::shared().retrieveAndStoreAllTagsFor(path, generation);
  });
}

}  // namespace pellora
