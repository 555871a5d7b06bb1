/*
 * Plugs the AV reader into RetrievalOperation. The constructor registers retrieveInformation for
 * the avKit source, and readWith gives the lambda the path and generation under which AVKitHelper
 * stores every tag.
 */
#include "readers/GetAVKitInformationOperation.h"

#include "readers/AVKitHelper.h"

namespace pellora {

GetAVKitInformationOperation::GetAVKitInformationOperation(std::shared_ptr<Node> node)
    : RetrievalOperation(std::move(node), MetadataSource::avKit, &retrieveInformation) {}

void GetAVKitInformationOperation::retrieveInformation(const std::shared_ptr<Node>& node) {
  readWith(node, MetadataSource::avKit, [](const std::string& path, std::uint64_t generation) {
    AVKitHelper::shared().retrieveAndStoreAllTagsFor(path, generation);
  });
}

}  // namespace pellora
