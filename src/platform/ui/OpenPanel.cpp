/*
 * Keeps the installed presenter in a function-local static that starts null, and runs the panel
 * through it.
 */
#include "platform/ui/OpenPanel.h"

namespace pellora::platform {

namespace {
std::shared_ptr<OpenPanelPresenter>& installed() {
  static std::shared_ptr<OpenPanelPresenter> presenter;
  return presenter;
}
}  // namespace

void OpenPanel::installPresenter(std::shared_ptr<OpenPanelPresenter> presenter) { installed() = std::move(presenter); }

std::shared_ptr<OpenPanelPresenter> OpenPanel::presenter() { return installed(); }

ModalResponse OpenPanel::runModal() {
  // Cleared first, so urls is empty after a cancel or without a presenter and never holds an
  // earlier run's choice.
  urls_.clear();
  // The shared copy keeps the presenter alive through the modal run even if another is installed
  // meanwhile.
  const auto presenter = installed();
  const auto chosen = presenter != nullptr ? presenter->run(options) : std::nullopt;
  if (!chosen) return ModalResponse::cancel;
  for (const std::string& path : *chosen) urls_.push_back(FileURL::fileURLWithPath(path));
  return ModalResponse::ok;
}

}  // namespace pellora::platform
