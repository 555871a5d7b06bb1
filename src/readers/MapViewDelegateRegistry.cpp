/*
 * Holds the map marker sink in a mutex-guarded weak pointer: install replaces it, and current
 * returns it, or empty once the map is gone.
 */
#include "readers/MapViewDelegateRegistry.h"

#include <mutex>

namespace pellora {
namespace {
std::mutex registryMutex;
std::weak_ptr<MapMarkerSink> installed;
}  // namespace

std::shared_ptr<MapMarkerSink> MapViewDelegateRegistry::current() {
  std::lock_guard lock(registryMutex);
  return installed.lock();
}

void MapViewDelegateRegistry::install(const std::shared_ptr<MapMarkerSink>& mapViewDelegate) {
  std::lock_guard lock(registryMutex);
  installed = mapViewDelegate;
}

}  // namespace pellora
