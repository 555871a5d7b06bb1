#include "readers/MapViewDelegateRegistry.h"

#include <mutex>

namespace pellora {
namespace {
std::mutex registryMutex;
std::weak_ptr<MapViewDelegate> installed;
}  // namespace

std::shared_ptr<MapViewDelegate> MapViewDelegateRegistry::current() {
  std::lock_guard lock(registryMutex);
  return installed.lock();
}

void MapViewDelegateRegistry::install(const std::shared_ptr<MapViewDelegate>& mapViewDelegate) {
  std::lock_guard lock(registryMutex);
  installed = mapViewDelegate;
}

}  // namespace pellora
