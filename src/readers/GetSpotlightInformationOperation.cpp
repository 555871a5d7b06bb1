/*
 * Plugs the desktop-search reader into RetrievalOperation. The constructor registers
 * retrieveInformation for the spotlight source, and readWith gives the lambda the path and
 * generation under which SpotlightHelper stores every tag.
 */
#include "readers/GetSpotlightInformationOperation.h"

#include "readers/SpotlightHelper.h"

namespace pellora {

GetSpotlightInformationOperation::GetSpotlightInformationOperation(std::shared_ptr<Node> node)
    : RetrievalOperation(std::move(node), MetadataSource::spotlight, &retrieveInformation) {}

void GetSpotlightInformationOperation::retrieveInformation(const std::shared_ptr<Node>& node) {
  readWith(node, MetadataSource::spotlight, [](const std::string& path, std::uint64_t generation) {
    SpotlightHelper::shared().retrieveAndStoreAllTagsFor(path, generation);
  });
}

}  // namespace pellora
