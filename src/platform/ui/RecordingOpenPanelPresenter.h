#pragma once
// An open panel for tests: keeps the options of every panel it is asked to show and answers at
// once with the paths it was given, or with cancel.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/OpenPanel.h"

namespace pellora::platform {

class RecordingOpenPanelPresenter : public OpenPanelPresenter {
 public:
  std::optional<std::vector<std::string>> run(const OpenPanelOptions& options) override;
  const std::vector<OpenPanelOptions>& shown() const { return shown_; }
  // The next panels choose these paths; nothing: they are cancelled.
  void setAnswer(std::optional<std::vector<std::string>> paths) { answer_ = std::move(paths); }

 private:
  std::vector<OpenPanelOptions> shown_;
  std::optional<std::vector<std::string>> answer_;
};

}  // namespace pellora::platform
