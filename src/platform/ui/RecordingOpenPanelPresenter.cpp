/*
 * Keeps each call's options and returns the preset answer at once, the same on every call.
 */
#include "platform/ui/RecordingOpenPanelPresenter.h"

namespace pellora::platform {

std::optional<std::vector<std::string>> RecordingOpenPanelPresenter::run(const OpenPanelOptions& options) {
  shown_.push_back(options);
  return answer_;
}

}  // namespace pellora::platform
