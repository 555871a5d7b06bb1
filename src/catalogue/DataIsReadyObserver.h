#pragma once
// Something that wants to hear when one source's values of a node have been stored.
#include "catalogue/MetadataSource.h"

namespace pellora {

class Node;

class DataIsReadyObserver {
 public:
  virtual ~DataIsReadyObserver() = default;
  // Always called on the main thread.
  virtual void update(MetadataSource source) = 0;
  // What a node's signal calls: an observer registered on many nodes learns which one it was, so
  // that its work for one file need not go over all of them. By default, update().
  virtual void dataIsReady(MetadataSource source, Node& node) {
    (void)node;
    update(source);
  }
};

}  // namespace pellora
