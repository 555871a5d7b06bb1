#include "platform/qt/QtOpenPanelPresenter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <algorithm>

#include "platform/qt/QtConversions.h"

namespace pellora::platform {

// The base dialog in folder mode accepts only when the first item chosen is a folder; here any
// existing items are taken. Otherwise (a typed name that does not exist) the base decides.
void FilesAndFoldersDialog::accept() {
  const QStringList chosen = selectedFiles();
  const bool allExist = !chosen.isEmpty() && std::all_of(chosen.begin(), chosen.end(), [](const QString& path) {
    return QFileInfo::exists(path);
  });
  if (!allExist) return QFileDialog::accept();
  QDialog::accept();
}

std::unique_ptr<QFileDialog> makeOpenDialog(const OpenPanelOptions& options, QWidget* parent) {
  const bool both = options.canChooseFiles && options.canChooseDirectories;
  std::unique_ptr<QFileDialog> dialog =
      both ? std::make_unique<FilesAndFoldersDialog>(parent) : std::make_unique<QFileDialog>(parent);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  if (both) {
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, false);
    const auto mode = options.allowsMultipleSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    for (auto* view : dialog->findChildren<QAbstractItemView*>()) view->setSelectionMode(mode);
  } else if (options.canChooseDirectories) {
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
  } else {
    dialog->setFileMode(options.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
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
