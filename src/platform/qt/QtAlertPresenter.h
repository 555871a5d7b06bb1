#pragma once
// Alerts as Qt message boxes: the message in bold, the informative text below it, the buttons
// in the order added (the first is the default). closeAll() ends the boxes shown now.
#include <QMessageBox>
#include <QPointer>
#include <memory>
#include <vector>

#include "platform/core/Alert.h"

namespace pellora::platform {

class QtAlertPresenter : public AlertPresenter {
 public:
  int runModal(const AlertContent& content) override;
  void closeAll() override;

 private:
  // The boxes shown now, the latest last (an alert may open above another).
  std::vector<QPointer<QMessageBox>> open_;
};

// The message box for `content`, not shown yet; its buttons carry their responses in their
// "alertResponse" property.
std::unique_ptr<QMessageBox> makeAlertBox(const AlertContent& content, QWidget* parent = nullptr);

}  // namespace pellora::platform
