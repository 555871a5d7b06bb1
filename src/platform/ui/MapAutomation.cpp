/*
 * Holds the one installed MapAutomation in a function-local static that starts empty; install
 * replaces it and installed hands back a shared copy.
 */
#include "platform/ui/MapAutomation.h"

namespace pellora::platform {

namespace {
std::shared_ptr<const MapAutomation>& current() {
  static std::shared_ptr<const MapAutomation> automation;
  return automation;
}
}  // namespace

void MapAutomation::install(std::shared_ptr<const MapAutomation> automation) { current() = std::move(automation); }

std::shared_ptr<const MapAutomation> MapAutomation::installed() { return current(); }

}  // namespace pellora::platform
