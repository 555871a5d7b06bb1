#pragma once
// A folder found by a scan that includes folders. Its contents are never filled.
#include <vector>

#include "catalogue/Node.h"

namespace pellora {

class FolderNode : public Node {
 public:
  static std::shared_ptr<FolderNode> make(std::string name, std::string absolutePath, std::string relativePath) {
    return makeAndQueueFirstRead<FolderNode>(std::move(name), std::move(absolutePath), std::move(relativePath));
  }

  std::vector<std::shared_ptr<Node>> contents;

 private:
  friend class Node;
  using Node::Node;
};

}  // namespace pellora
