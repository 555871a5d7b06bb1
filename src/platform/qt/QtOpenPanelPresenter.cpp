#include "platform/qt/QtOpenPanelPresenter.h"

#include <QApplication>

#include "platform/qt/FilesAndFoldersDialog.h"
#include "platform/qt/QtConversions.h"

namespace pellora::platform {

std::unique_ptr<QFileDialog> makeOpenDialog(const OpenPanelOptions& options, QWidget* parent) {
  std::unique_ptr<QFileDialog> dialog;
  if (options.canChooseFiles && options.canChooseDirectories) {
    dialog = std::make_unique<FilesAndFoldersDialog>(options.allowsMultipleSelection, parent);
  } else {
    dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (options.canChooseDirectories) {
      dialog->setFileMode(QFileDialog::Directory);
      dialog->setOption(QFileDialog::ShowDirsOnly, true);
    } else {
      dialog->setFileMode(options.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
  }
  if (!options.prompt.empty()) dialog->setLabelText(QFileDialog::Accept, toQString(options.prompt));
  return dialog;
}

std::optional<std::vector<std::string>> QtOpenPanelPresenter::run(const OpenPanelOptions& options) {
  const auto dialog = makeOpenDialog(options, QApplication::activeWindow());
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> paths;
  for (const QString& path : dialog->selectedFiles()) paths.push_back(path.toStdString());
  return paths;
}

}  // namespace pellora::platform
