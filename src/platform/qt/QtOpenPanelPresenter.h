#pragma once
// Open panels as file dialogs. Files alone or folders alone: the desktop's own dialog where the
// platform theme has one. Files and folders together, which no desktop dialog offers: Qt's own
// dialog showing both, with several items chosen at once and any mix of them taken.
#include <QFileDialog>
#include <memory>

#include "platform/ui/OpenPanel.h"

namespace pellora::platform {

// Qt's dialog that takes files and folders together: the chosen items as they are.
class FilesAndFoldersDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  void accept() override;
};

class QtOpenPanelPresenter : public OpenPanelPresenter {
 public:
  std::optional<std::vector<std::string>> run(const OpenPanelOptions& options) override;
};

// The dialog for the options, not shown yet.
std::unique_ptr<QFileDialog> makeOpenDialog(const OpenPanelOptions& options, QWidget* parent = nullptr);

}  // namespace pellora::platform
