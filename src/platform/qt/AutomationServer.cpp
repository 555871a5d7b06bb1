#include "platform/qt/AutomationServer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/qt/PeerWidget.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace pellora::platform {

namespace {
QString unescaped(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const QChar next = text[++i];
    out += next == 't' ? QChar('\t') : next == 'n' ? QChar('\n') : next;
  }
  return out;
}

QString escaped(QString text) {
  return text.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n");
}

// The folder must be ours alone: anyone else who could reach the socket could drive the program.
bool folderIsPrivate(const QString& socketPath, std::string* why) {
  const std::string folder = socketPath.left(socketPath.lastIndexOf('/')).toStdString();
  struct stat info {};
  if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    *why = "the socket's folder does not exist";
    return false;
  }
  if (info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
    *why = "the socket's folder is not private to this user (mode 0700)";
    return false;
  }
  return true;
}

std::vector<QWidget*> shownWindows() {
  std::vector<QWidget*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && qobject_cast<QMenu*>(widget) == nullptr) windows.push_back(widget);
  }
  return windows;
}

// The shown widget with this identifier, the active window's first.
QWidget* findView(const QString& identifier) {
  std::vector<QWidget*> windows = shownWindows();
  std::stable_partition(windows.begin(), windows.end(), [](QWidget* w) { return w->isActiveWindow(); });
  for (QWidget* window : windows) {
    if (window->objectName() == identifier) return window;
    for (QWidget* child : window->findChildren<QWidget*>(identifier)) {
      if (child->isVisible()) return child;
    }
  }
  return nullptr;
}

// The widget itself or its first descendant of the type.
template <typename T>
T* inside(QWidget* widget) {
  if (auto* own = qobject_cast<T*>(widget)) return own;
  return widget->findChild<T*>();
}

QString textOf(QWidget* widget) {
  if (auto* edit = inside<QLineEdit>(widget)) return edit->text();
  if (auto* combo = inside<QComboBox>(widget)) return combo->currentText();
  if (auto* text = inside<QTextEdit>(widget)) return text->toPlainText();
  if (auto* plain = inside<QPlainTextEdit>(widget)) return plain->toPlainText();
  if (auto* label = inside<QLabel>(widget)) return label->text();
  if (auto* button = inside<QAbstractButton>(widget)) return button->text() + (button->isChecked() ? "\t1" : "\t0");
  return widget->accessibleName();
}

// The table view behind the widget or its first descendant that holds one.
std::pair<PeerWidget*, TableView*> tableIn(QWidget* widget) {
  QList<QWidget*> candidates{widget};
  candidates += widget->findChildren<QWidget*>();
  for (QWidget* candidate : candidates) {
    auto* peer = dynamic_cast<PeerWidget*>(candidate);
    if (peer == nullptr) continue;
    if (auto* table = dynamic_cast<TableView*>(peer->view())) return {peer, table};
  }
  return {nullptr, nullptr};
}

// The texts a view shows (its text fields' values, in tree order), joined by tabs.
QString shownText(const View& view) {
  if (const auto* field = dynamic_cast<const TextField*>(&view)) return QString::fromStdString(field->stringValue());
  QStringList texts;
  for (const auto& subview : view.subviews()) {
    if (subview->isHidden()) continue;
    if (const QString text = shownText(*subview); !text.isEmpty()) texts << text;
  }
  return texts.join('\t');
}

void sendKey(QWidget* target, const QKeyCombination& combination, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), text);
  QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers(), text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

void sendClick(QWidget* target, QPointF local) {
  const QPointF global = target->mapToGlobal(local);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, local, global, Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
}

void clickAt(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->click();
  // Delivered to the widget shown in the middle, as a pointer there would be.
  const QPoint middle = widget->rect().center();
  QWidget* target = widget->childAt(middle) != nullptr ? widget->childAt(middle) : widget;
  sendClick(target, target->mapFrom(widget, middle));
}

// Brings the row into sight and clicks the table there, as a user selects a file.
void clickRow(PeerWidget* peer, TableView* table, int row) {
  table->scrollRowToVisible(row);
  const Rect rect = table->rectOfRow(row);
  sendClick(peer, peer->widgetPoint(Point{rect.minX() + 12, rect.midY()}));
}

QWidget* focusTarget(QWidget* widget) {
  QWidget* editor = inside<QLineEdit>(widget);
  if (editor == nullptr) editor = inside<QTextEdit>(widget);
  if (editor == nullptr) editor = inside<QPlainTextEdit>(widget);
  QWidget* target = editor != nullptr ? editor : widget;
  target->activateWindow();
  target->setFocus(Qt::OtherFocusReason);
  return target;
}

// Opens the menu as a click on its title would (which fills it), triggers the item, closes it.
bool triggerMenuItem(const QString& top, const QString& item) {
  for (QWidget* window : shownWindows()) {
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
      for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (menu == nullptr || title->text().remove('&') != top) continue;
        emit menu->aboutToShow();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
          if (action->text().remove('&') == item && action->isEnabled()) chosen = action;
        }
        emit menu->aboutToHide();
        if (chosen == nullptr) return false;
        QTimer::singleShot(0, chosen, [chosen] { chosen->trigger(); });
        return true;
      }
    }
  }
  return false;
}

// Actions run on the next turn of the loop, so that one opening a modal alert does not hold the reply.
QString later(std::function<void()> action) {
  QTimer::singleShot(0, qApp, std::move(action));
  return "ok";
}

QString answerFor(const QStringList& words) {
  const QString& command = words[0];
  if (command == "ping") return "ok";
  if (command == "windows" || command == "views") {
    QStringList names;
    for (QWidget* window : shownWindows()) {
      if (command == "windows") names << escaped(window->windowTitle());
      if (command == "views") {
        for (QWidget* child : window->findChildren<QWidget*>()) {
          if (child->isVisible() && !child->objectName().isEmpty() && !names.contains(child->objectName())) {
            names << escaped(child->objectName());
          }
        }
      }
    }
    return "ok\t" + names.join('\t');
  }
  if (command == "clipboard" && words.size() == 2) {
    QApplication::clipboard()->setText(words[1]);
    return "ok";
  }
  if (command == "menu" && words.size() == 3) {
    return triggerMenuItem(words[1], words[2]) ? "ok" : "error\tno such enabled menu item";
  }
  if (command == "screenshot" && words.size() == 2) {
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr && !shownWindows().empty()) window = shownWindows().front();
    if (window == nullptr) return "error\tno window is shown";
    return window->grab().save(words[1], "PNG") ? "ok" : "error\tthe picture could not be saved";
  }
  if (words.size() < 2) return "error\tunknown request";
  QWidget* view = findView(words[1]);
  if (view == nullptr) return "error\tno shown view " + escaped(words[1]);
  if (command == "text") {
    const auto* peer = dynamic_cast<const PeerWidget*>(view);
    const QString text = peer != nullptr && peer->view() != nullptr ? shownText(*peer->view()) : QString();
    return "ok\t" + escaped(text.isEmpty() ? textOf(view) : text);
  }
  const auto [peer, table] = tableIn(view);
  if (command == "rows") {
    if (table != nullptr) return "ok\t" + QString::number(table->numberOfRows());
    auto* list = inside<QAbstractItemView>(view);
    if (list == nullptr || list->model() == nullptr) return "error\tnot a list";
    return "ok\t" + QString::number(list->model()->rowCount());
  }
  if (command == "cell" && words.size() == 4 && table != nullptr) {
    const View* cell = table->viewAtColumn(words[3].toInt(), words[2].toInt());
    return cell != nullptr ? "ok\t" + escaped(shownText(*cell)) : "error\tthe cell is not shown";
  }
  if (command == "selected" && table != nullptr) return "ok\t" + QString::number(table->selectedRow());
  if (command == "clickrow" && words.size() == 3 && table != nullptr) {
    const int row = words[2].toInt();
    if (row < 0 || row >= table->numberOfRows()) return "error\tno such row";
    return later([peer, table, row] { clickRow(peer, table, row); });
  }
  if (command == "click") return later([view] { clickAt(view); });
  if (command == "type" && words.size() == 3) {
    return later([view, text = words[2]] {
      QWidget* target = focusTarget(view);
      for (const QChar c : text) sendKey(target, QKeyCombination(Qt::Key_unknown), QString(c));
    });
  }
  if (command == "key" && words.size() == 3) {
    const QKeySequence keys = QKeySequence::fromString(words[2]);
    if (keys.isEmpty()) return "error\tunknown keys";
    return later([view, combination = keys[0]] {
      const Qt::Key key = combination.key();
      const QString text = key == Qt::Key_Return ? "\r" : key == Qt::Key_Tab ? "\t" : key == Qt::Key_Escape ? "\x1b" : "";
      sendKey(focusTarget(view), combination, text);
    });
  }
  return "error\tunknown request";
}
}  // namespace

QString AutomationServer::answer(const QString& line) {
  QStringList words = line.split('\t');
  for (QString& word : words) word = unescaped(word);
  if (words.isEmpty() || words[0].isEmpty()) return "error\tempty request";
  return answerFor(words);
}

AutomationServer::AutomationServer(QLocalServer* server) : QObject(qApp) {
  server->setParent(this);
  connect(server, &QLocalServer::newConnection, this, [server] {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, socket, [socket] {
        while (socket->canReadLine()) {
          const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
          socket->write((answer(line) + '\n').toUtf8());
          socket->flush();
        }
      });
    }
  });
}

void AutomationServer::startIfEnabled() {
  const char* variable = std::getenv("PELLORA_AUTOMATION_SOCKET");
  if (variable == nullptr || *variable == '\0') return;
  const QString path = QString::fromLocal8Bit(variable);
  std::string why;
  if (!folderIsPrivate(path, &why)) {
    platformLog("automation is off: " + why);
    return;
  }
  auto* server = new QLocalServer();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(path);
  if (!server->listen(path)) {
    platformLog("automation is off: " + server->errorString().toStdString());
    delete server;
    return;
  }
  new AutomationServer(server);
}

}  // namespace pellora::platform
