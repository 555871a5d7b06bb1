#pragma once
// Something that wants to hear when one source's values of a node have been stored.
#include "catalogue/MetadataSource.h"

namespace pellora {

class DataIsReadyObserver {
 public:
  virtual ~DataIsReadyObserver() = default;
  // Always called on the main thread.
  virtual void update(MetadataSource source) = 0;
};

}  // namespace pellora
