#pragma once
// One registration of an observer with a node. It does not keep the observer alive; `identity`
// still names the observer after it has gone, so that it can remove itself while being destroyed.
#include <memory>

#include "catalogue/DataIsReadyObserver.h"

namespace pellora {

struct WeakDataIsReadyObserverReference {
  std::weak_ptr<DataIsReadyObserver> observer;
  const DataIsReadyObserver* identity = nullptr;
};

}  // namespace pellora
