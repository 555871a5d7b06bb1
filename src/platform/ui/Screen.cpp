/*
 * Holds the backend's main-screen provider behind a mutex; readers copy it under the lock and call
 * it after release, so a provider may install another without deadlock.
 */
#include "platform/ui/Screen.h"

#include <mutex>

namespace pellora::platform {
namespace {
std::mutex providerMutex;
std::function<std::optional<double>()> mainScaleProvider;
}  // namespace

std::optional<double> Screen::mainBackingScaleFactor() {
  std::function<std::optional<double>()> provider;
  {
    std::lock_guard lock(providerMutex);
    provider = mainScaleProvider;
  }
  return provider ? provider() : std::nullopt;
}

void Screen::installMainScaleProvider(std::function<std::optional<double>()> provider) {
  std::lock_guard lock(providerMutex);
  mainScaleProvider = std::move(provider);
}

}  // namespace pellora::platform
