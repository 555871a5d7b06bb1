/*
 * Runs an alert as a modal QMessageBox and returns the clicked button's position among the titles.
 * The pasteboard calls map onto the application clipboard's text.
 */
#include "platform/qt/QtAlertsAndClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>

namespace pellora::platform {

size_t QtAlertPresenter::runModal(const Alert& alert) {
  QMessageBox box;
  switch (alert.style) {
    case Alert::Style::warning: box.setIcon(QMessageBox::Warning); break;
    case Alert::Style::informational: box.setIcon(QMessageBox::Information); break;
    case Alert::Style::critical: box.setIcon(QMessageBox::Critical); break;
  }
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(alert.messageText));
  box.setInformativeText(QString::fromStdString(alert.informativeText));
  // With no button titles a single "OK" stands in, so buttons.front() below always exists.
  const std::vector<std::string> titles = alert.buttons.empty() ? std::vector<std::string>{"OK"} : alert.buttons;
  std::vector<QPushButton*> buttons;
  for (const auto& title : titles) {
    // "&" would mark a shortcut in a Qt button title.
    QString text = QString::fromStdString(title);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Only the first button takes the accept role; the others are action buttons.
    buttons.push_back(box.addButton(text, buttons.empty() ? QMessageBox::AcceptRole : QMessageBox::ActionRole));
  }
  box.setDefaultButton(buttons.front());
  box.exec();
  // The answer is the index in title order.
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (box.clickedButton() == buttons[i]) return i;
  }
  // A box closed without any button answers 0, the same as the first button.
  return 0;
}

void QtPasteboard::clearContents() { QApplication::clipboard()->clear(); }

void QtPasteboard::setString(const std::string& text) {
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string QtPasteboard::string() const { return QApplication::clipboard()->text().toStdString(); }

}  // namespace pellora::platform
