#include "readers/RetrievalOperation.h"

#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/Log.h"

namespace pellora {

RetrievalOperation::RetrievalOperation(std::shared_ptr<Node> node, MetadataSource ownSource, Read read)
    : node(std::move(node)), ownSource_(ownSource), read_(read) {
  if (!this->node) platform::fatal("A retrieval operation needs a node", __FILE__);
}

void RetrievalOperation::main() {
  // Values asked for from now on may come too late for this read: they queue one of their own.
  node->queuedReadBegins(ownSource_);
  if (isCancelled() || node->isWithdrawn()) return;
  auto& storage = MetadataStorage::shared();
  if (storage.boolValueExistsAndIsTrue(node->absolutePath, "retrieved", ownSource_)) {
    // Read for another node of the file (one listed before a rescan): the values are there, and
    // whatever waits for them through this node is told so, once.
    if (!node->hasSignalledDataIsReady(ownSource_)) node->signalDataIsNowReady(ownSource_);
    return;
  }
  // Each read looks for the withdrawal after taking the file's generation (stillWanted): withdrawn
  // before, it stores nothing; withdrawn after, its stores miss the generation the withdrawal moved
  // on. So nothing of a withdrawn node is left to clean up here: a clean-up by path would take the
  // values of a new node of the same path (its source added again) with it.
  read_(node);
}

bool RetrievalOperation::stillWanted(const std::shared_ptr<Node>& node) { return !node->isWithdrawn(); }

void RetrievalOperation::markRetrieved(const std::shared_ptr<Node>& node, MetadataSource source,
                                       std::uint64_t generation) {
  if (!MetadataStorage::shared().storeBoolValueIfCurrent(generation, node->absolutePath, source, "retrieved", true)) {
    return;
  }
  node->signalDataIsNowReady(source);
}

void RetrievalOperation::readWith(const std::shared_ptr<Node>& node, MetadataSource source, PathReader reader) {
  const auto generation = MetadataStorage::shared().generation(node->absolutePath);
  if (!stillWanted(node)) return;
  if (isRegularFile(node->absolutePath)) reader(node->absolutePath, generation);
  markRetrieved(node, source, generation);
}

bool RetrievalOperation::isRegularFile(const std::string& path) {
  const auto attributes = platform::FileAttributes::read(path);
  return attributes && attributes->type == platform::FileAttributes::Type::regular;
}

}  // namespace pellora
