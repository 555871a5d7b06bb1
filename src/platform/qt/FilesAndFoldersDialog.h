#pragma once
// Qt's own file dialog made to choose files and folders together, which no desktop dialog offers:
// both are listed, one or several are chosen with a click (Ctrl and Shift add to it), and the
// accept button takes whatever is chosen, files and folders alike. Nothing chosen, it takes the
// folder shown. A double click opens a folder, or takes a file. The title and the filter say that
// files and folders are taken.
#include <QFileDialog>

class QPushButton;

namespace pellora::platform {

class FilesAndFoldersDialog : public QFileDialog {
 public:
  FilesAndFoldersDialog(bool allowsMultipleSelection, QWidget* parent = nullptr);
  void accept() override;

  // The accept button.
  QPushButton* acceptButton() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Every item chosen (or typed) exists: it can be taken.
  bool canAccept() const;
  // The base dialog enables its button for a folder only; here for what canAccept says.
  void updateAcceptButton();
};

}  // namespace pellora::platform
