#pragma once
// Alerts as Qt message boxes and the pasteboard as the desktop clipboard.
#include "platform/ui/Alert.h"
#include "platform/ui/Pasteboard.h"

namespace pellora::platform {

class QtAlertPresenter : public AlertPresenter {
 public:
  size_t runModal(const Alert& alert) override;
};

class QtPasteboard : public Pasteboard {
 public:
  void clearContents() override;
  void setString(const std::string& text) override;
  std::string string() const override;
};

}  // namespace pellora::platform
