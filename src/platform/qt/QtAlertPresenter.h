#pragma once
// Alerts as Qt message boxes: the message in bold, the informative text below it, the buttons
// in the order added (the first is the default).
#include <memory>

#include "platform/core/Alert.h"

class QMessageBox;
class QWidget;

namespace pellora::platform {

class QtAlertPresenter : public AlertPresenter {
 public:
  int runModal(const AlertContent& content) override;
};

// The message box for `content`, not shown yet; its buttons carry their responses in their
// "alertResponse" property.
std::unique_ptr<QMessageBox> makeAlertBox(const AlertContent& content, QWidget* parent = nullptr);

}  // namespace pellora::platform
