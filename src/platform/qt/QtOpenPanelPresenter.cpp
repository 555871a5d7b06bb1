/*
 * Builds a QFileDialog for open-panel options and runs it modally. Choosing files and folders
 * together uses FilesAndFoldersDialog; any other combination uses a plain QFileDialog in directory
 * mode or existing-file(s) mode. Both kinds get their detail columns sized and a custom accept
 * label when a prompt is given. run returns nullopt on cancel, otherwise the selected paths.
 */
#include "platform/qt/QtOpenPanelPresenter.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>

#include "platform/qt/FilesAndFoldersDialog.h"
#include "platform/qt/QtConversions.h"

namespace pellora::platform {
namespace {
// The details' size, type and date columns are as wide as their texts (the base dialog guesses
// their widths from sample texts and cuts longer ones); the name takes the width left.
void measureDetailColumns(QFileDialog& dialog) {
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  // When the dialog has no child with that name, the columns are left as they are.
  if (details == nullptr) return;
  QHeaderView& header = *details->header();
  // Without this, the last section would also stretch. Only the name column should take the spare
  // width.
  header.setStretchLastSection(false);
  header.setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header.count(); ++column) header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
}
}  // namespace

std::unique_ptr<QFileDialog> makeOpenDialog(const OpenPanelOptions& options, QWidget* parent) {
  std::unique_ptr<QFileDialog> dialog;
  // Only the case of both flags set takes this branch. With neither flag set, the dialog falls
  // through to the file modes below.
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
  measureDetailColumns(*dialog);
  if (!options.prompt.empty()) dialog->setLabelText(QFileDialog::Accept, toQString(options.prompt));
  return dialog;
}

std::optional<std::vector<std::string>> QtOpenPanelPresenter::run(const OpenPanelOptions& options) {
  const auto dialog = makeOpenDialog(options, QApplication::activeWindow());
  // exec blocks until the dialog closes. The unique_ptr frees the dialog on every return path.
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> paths;
  for (const QString& path : dialog->selectedFiles()) paths.push_back(path.toStdString());
  return paths;
}

}  // namespace pellora::platform
