#pragma once
// A file (or file package) found by a scan.
#include "catalogue/Node.h"

namespace pellora {

class FileNode : public Node {
 public:
  static std::shared_ptr<FileNode> make(std::string name, std::string absolutePath, std::string relativePath) {
    return makeAndQueueFirstRead<FileNode>(std::move(name), std::move(absolutePath), std::move(relativePath));
  }

 private:
  friend class Node;
  using Node::Node;
};

}  // namespace pellora
