#pragma once
// Open panels as file dialogs. Files alone or folders alone: the desktop's own dialog where the
// platform theme has one. Files and folders together, which no desktop dialog offers: Qt's own
// dialog made for both (FilesAndFoldersDialog).
#include <QFileDialog>
#include <memory>

#include "platform/ui/OpenPanel.h"

namespace pellora::platform {

class QtOpenPanelPresenter : public OpenPanelPresenter {
 public:
  std::optional<std::vector<std::string>> run(const OpenPanelOptions& options) override;
};

// The dialog for the options, not shown yet.
std::unique_ptr<QFileDialog> makeOpenDialog(const OpenPanelOptions& options, QWidget* parent = nullptr);

}  // namespace pellora::platform
