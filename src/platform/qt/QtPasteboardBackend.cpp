/*
 * Puts pasteboard contents on the system clipboard as one QMimeData; empty contents clear the
 * clipboard instead.
 */
#include "platform/qt/QtPasteboardBackend.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pellora::platform {

void QtPasteboardBackend::write(const Pasteboard::Contents& contents) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (contents.empty()) {
    clipboard->clear();
    return;
  }
  auto* data = new QMimeData;  // the clipboard takes it
  for (const auto& [type, text] : contents) {
    const QString value = QString::fromStdString(text);
    // Every non-HTML type is set as text, and a later entry of the same kind replaces an earlier
    // one.
    if (type == Pasteboard::Type::html) {
      data->setHtml(value);
    } else {
      data->setText(value);
    }
  }
  clipboard->setMimeData(data);
}

}  // namespace pellora::platform
