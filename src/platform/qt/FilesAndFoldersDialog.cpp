/*
 * Sets up Qt's own open dialog in its folder mode, listing files as well, and keeps the Open
 * button enabled just when every chosen path exists. The constructor ties the views' selections,
 * the name field and folder changes to updateAcceptButton, and a filter on the button turns back
 * any state the base dialog gives it that disagrees with that rule. accept applies the same rule
 * once more and warns about the first path that is missing.
 */
#include "platform/qt/FilesAndFoldersDialog.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace pellora::platform {

// The base dialog's folder mode lists files too once it may show more than folders; it is the mode
// in which an empty choice means the folder shown. Its folder-only texts are replaced.
FilesAndFoldersDialog::FilesAndFoldersDialog(bool allowsMultipleSelection, QWidget* parent) : QFileDialog(parent) {
  // Set first: the views, name field and button box looked up below by type and object name are
  // those of Qt's own dialog.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::Directory);
  setOption(QFileDialog::ShowDirsOnly, false);
  setOption(QFileDialog::HideNameFilterDetails, true);
  setWindowTitle(allowsMultipleSelection ? "Choose Files and Folders" : "Choose a File or Folder");
  setLabelText(QFileDialog::FileName, "&Name:");
  setLabelText(QFileDialog::FileType, "Show:");
  setNameFilter("Files and folders (*)");
  const auto mode = allowsMultipleSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
  for (auto* view : findChildren<QAbstractItemView*>()) {
    view->setSelectionMode(mode);
    // A view without a selection model has no selection to follow.
    if (view->selectionModel() == nullptr) continue;
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateAcceptButton(); });
  }
  // The name field's text counts as a choice, so each edit rechecks the button.
  if (auto* name = findChild<QLineEdit*>("fileNameEdit")) {
    connect(name, &QLineEdit::textChanged, this, [this] { updateAcceptButton(); });
  }
  connect(this, &QFileDialog::directoryEntered, this, [this] { updateAcceptButton(); });
  // The base dialog sets the button's state from many places; each change is checked here.
  if (QPushButton* button = acceptButton()) button->installEventFilter(this);
  updateAcceptButton();
}

QPushButton* FilesAndFoldersDialog::acceptButton() const {
  auto* box = findChild<QDialogButtonBox*>("buttonBox");
  return box != nullptr ? box->button(QDialogButtonBox::Open) : nullptr;
}

bool FilesAndFoldersDialog::canAccept() const {
  const QStringList chosen = selectedFiles();
  return !chosen.isEmpty() &&
         std::all_of(chosen.begin(), chosen.end(), [](const QString& path) { return QFileInfo::exists(path); });
}

void FilesAndFoldersDialog::updateAcceptButton() {
  if (QPushButton* button = acceptButton()) button->setEnabled(canAccept());
}

bool FilesAndFoldersDialog::eventFilter(QObject* watched, QEvent* event) {
  // A state that disagrees with canAccept is flipped. The flip raises EnabledChange again, but the
  // two then agree and nothing more happens, so it cannot loop.
  if (event->type() == QEvent::EnabledChange && watched == acceptButton()) {
    auto* button = static_cast<QPushButton*>(watched);
    if (button->isEnabled() != canAccept()) button->setEnabled(!button->isEnabled());
  }
  return QFileDialog::eventFilter(watched, event);
}

void FilesAndFoldersDialog::accept() {
  // ".." typed goes up a folder, as in the base dialog.
  const auto* name = findChild<QLineEdit*>("fileNameEdit");
  if (name != nullptr && name->text() == "..") return QFileDialog::accept();
  const QStringList chosen = selectedFiles();
  // With nothing chosen, the dialog stays open and shows no message.
  if (chosen.isEmpty()) return;
  const auto missing = std::find_if(chosen.begin(), chosen.end(), [](const QString& path) { return !QFileInfo::exists(path); });
  if (missing != chosen.end()) {
    // Only the first missing path is named, and the dialog stays open so the name can be
    // corrected.
    QMessageBox::warning(this, windowTitle(),
                         *missing + "\nNo such file or folder.\nPlease check that the name is spelled correctly.");
    return;
  }
  QDialog::accept();
}

}  // namespace pellora::platform
