#pragma once
// What a node asks of the metadata readers: a read queued for later, or one run now. The readers
// stand one floor above the catalogue and supply both (readers/DataCoordinator.cpp); the two
// build one library.
#include <memory>

#include "catalogue/MetadataSource.h"

namespace pellora {

class Node;

class NodeReads {
 public:
  NodeReads() = delete;

  // Queues the read of the source for the node and returns at once.
  static void queue(const std::shared_ptr<Node>& node, MetadataSource source);
  // Reads the source for the node on the calling thread; false when no read supplies the source
  // or the node is withdrawn.
  static bool readNow(const std::shared_ptr<Node>& node, MetadataSource source);
};

}  // namespace pellora
