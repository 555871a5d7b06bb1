#include "platform/qt/AutomationServer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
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
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/core/AutomationProbes.h"
#include "platform/core/Log.h"
#include "platform/core/PrivateFolder.h"
#include "platform/core/UserDefaults.h"
#include "platform/qt/AutomationMap.h"
#include "platform/qt/FocusFrame.h"
#include "platform/qt/PeerWidget.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/MapAutomation.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Window.h"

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

// A setting's value written as JSON: a number, a text, a boolean, or a list of them.
std::optional<DefaultsValue> defaultsValueOf(const QJsonValue& json) {
  if (json.isBool()) return DefaultsValue(json.toBool());
  if (json.isString()) return DefaultsValue(json.toString().toStdString());
  if (json.isDouble()) {
    const double number = json.toDouble();
    if (number == static_cast<double>(static_cast<int64_t>(number))) return DefaultsValue(static_cast<int64_t>(number));
    return DefaultsValue(number);
  }
  if (!json.isArray()) return std::nullopt;
  DefaultsValue::List list;
  for (const QJsonValue& element : json.toArray()) {
    std::optional<DefaultsValue> value = defaultsValueOf(element);
    if (!value) return std::nullopt;
    list.push_back(std::move(*value));
  }
  return DefaultsValue(std::move(list));
}
std::optional<DefaultsValue> defaultsValueOf(const QString& text) {
  const QJsonDocument wrapped = QJsonDocument::fromJson(("[" + text + "]").toUtf8());
  if (!wrapped.isArray() || wrapped.array().size() != 1) return std::nullopt;
  return defaultsValueOf(wrapped.array().first());
}

std::vector<QWidget*> shownWindows() {
  std::vector<QWidget*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && qobject_cast<QMenu*>(widget) == nullptr) windows.push_back(widget);
  }
  return windows;
}

// Whether the widget stands for the view named: by its identifier; by its view's class name
// after an "@" or by its tooltip or accessibility label after a "?" (for views built in code
// without an identifier).
bool isNamed(QWidget* widget, const QString& name) {
  if (!name.startsWith('@') && !name.startsWith('?')) return widget->objectName() == name;
  const auto* peer = dynamic_cast<const PeerWidget*>(widget);
  if (peer == nullptr || peer->view() == nullptr) return false;
  const View& view = *peer->view();
  const std::string wanted = name.mid(1).toStdString();
  if (name.startsWith('@')) return view.className() == wanted;
  return view.toolTip() == wanted || view.accessibilityLabel() == wanted;
}

// The shown views so named under the view, in tree order.
void collectNamed(const View& view, const QString& name, std::vector<QWidget*>* found) {
  PeerWidget* peer = PeerWidget::of(view);
  if (peer != nullptr && !peer->isVisible()) return;
  if (peer != nullptr && isNamed(peer, name)) found->push_back(peer);
  for (const auto& subview : view.subviews()) collectNamed(*subview, name, found);
}

// The shown widget with this name, the active window's first; "NAME#N" is the N-th (from 0) of
// the views so named in tree order, where several share a name.
QWidget* findView(const QString& reference) {
  QString name = reference;
  qsizetype index = 0;
  if (const qsizetype hash = reference.lastIndexOf('#'); hash > 0) {
    bool isIndex = false;
    index = reference.mid(hash + 1).toLongLong(&isIndex);
    if (isIndex) name = reference.left(hash);
    else index = 0;
  }
  std::vector<QWidget*> windows = shownWindows();
  std::stable_partition(windows.begin(), windows.end(), [](QWidget* w) { return w->isActiveWindow(); });
  std::vector<QWidget*> found;
  for (QWidget* window : windows) {
    if (isNamed(window, name)) found.push_back(window);
    // Peers have no meta-object of their own: findChildren<PeerWidget*> would take any widget.
    for (QWidget* child : window->findChildren<QWidget*>()) {
      const auto* peer = dynamic_cast<const PeerWidget*>(child);
      if (peer != nullptr && peer->view() != nullptr && peer->view()->superview() == nullptr) {
        collectNamed(*peer->view(), name, &found);
      }
    }
  }
  return index >= 0 && index < static_cast<qsizetype>(found.size()) ? found[static_cast<std::size_t>(index)] : nullptr;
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

// The texts a view shows (a view that draws its own text says it in its accessibility label; else
// its text fields' values, in tree order), joined by tabs.
QString shownText(const View& view) {
  if (const auto* field = dynamic_cast<const TextField*>(&view)) return QString::fromStdString(field->stringValue());
  if (const auto* label = dynamic_cast<const TextLabel*>(&view)) return QString::fromStdString(label->stringValue());
  if (!view.accessibilityLabel().empty()) return QString::fromStdString(view.accessibilityLabel());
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

// What the keyboard would type with the keys, as the desktop gives it with a key event.
QString typedText(const QKeyCombination& combination) {
  const int key = combination.key();
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
  switch (key) {
    case Qt::Key_Return: return "\r";
    case Qt::Key_Tab: return "\t";
    case Qt::Key_Escape: return "\x1b";
    case Qt::Key_Backspace: return "\b";
    default: break;
  }
  if (key < 0x20 || key >= 0x01000000) return {};
  const QString text = QString::fromUcs4(reinterpret_cast<const char32_t*>(&key), 1);
  return modifiers & Qt::ShiftModifier ? text : text.toLower();
}

// The window keys go to: the active one, else the first shown, which is made active as a user's
// click would.
WindowHost* keyWindow() {
  if (auto* active = dynamic_cast<WindowHost*>(QApplication::activeWindow())) return active;
  for (QWidget* window : shownWindows()) {
    if (auto* host = dynamic_cast<WindowHost*>(window)) {
      host->activateWindow();
      return host;
    }
  }
  return nullptr;
}

// Whatever holds the keyboard: an open menu, else the focused widget, else the window.
QWidget* keyboardHolder() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  WindowHost* host = keyWindow();
  if (host == nullptr) return QApplication::activeWindow();
  return host->focusWidget() != nullptr ? host->focusWidget() : host;
}
}  // namespace
}  // namespace pellora::platform

// Qt's own: offers a key press to the shortcuts (menus' key equivalents and mnemonics, Alt for the
// menu bar) as a key from the window system is offered; true when one took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace pellora::platform {
namespace {
// A key pressed or let go at the keyboard, delivered as the desktop's keys are: to the shortcuts
// first, then to whatever holds the keyboard. Shift+Tab arrives as Backtab.
void deliverKey(QEvent::Type type, QKeyCombination combination, QString text) {
  QWidget* target = keyboardHolder();
  if (target == nullptr) return;
  if (combination.key() == Qt::Key_Tab && (combination.keyboardModifiers() & Qt::ShiftModifier)) {
    combination = QKeyCombination(combination.keyboardModifiers(), Qt::Key_Backtab);
  }
  const int key = combination.key();
  Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  // The modifier's own key carries its flag while it is down, as the desktop's do.
  if (key == Qt::Key_Alt) modifiers = type == QEvent::KeyPress ? modifiers | Qt::AltModifier : modifiers & ~Qt::AltModifier;
  if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, false, 1)) return;
  target = keyboardHolder();
  if (target == nullptr) return;
  QKeyEvent event(type, key, modifiers, text);
  QApplication::sendEvent(target, &event);
}

// The first responder of the active window, by its identifier or "@" and its class name, and the
// focus ring's rectangle in the window's picture ("x,y,w,h"), empty while none shows.
QString focusAnswer() {
  WindowHost* host = keyWindow();
  const Window* window = host != nullptr ? host->window() : nullptr;
  const View* responder = window != nullptr ? window->firstResponder() : nullptr;
  if (responder == nullptr) return "ok\t\t";
  const QString name = !responder->identifier().empty() ? QString::fromStdString(responder->identifier())
                                                        : "@" + QString::fromUtf8(responder->className().data(),
                                                                                  static_cast<qsizetype>(responder->className().size()));
  const FocusFrame* frame = host->focusFrame();
  QString ring;
  if (frame != nullptr && frame->isVisible()) {
    const QRect shown = frame->geometry();
    ring = QString("%1,%2,%3,%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height());
  }
  return "ok\t" + escaped(name) + "\t" + ring;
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

// The map behind the widget: its state, or a click on one of its places.
QString answerForMap(const QStringList& words, QWidget* widget) {
  const auto* peer = dynamic_cast<const PeerWidget*>(widget);
  const View* map = peer != nullptr ? peer->view() : nullptr;
  const auto automation = MapAutomation::installed();
  if (map == nullptr || automation == nullptr || !automation->isMap(*map)) return "error\tnot a map";
  if (words[0] == "map") return "ok\t" + QString::fromStdString(automation->describe(*map));
  bool isLatitude = false;
  bool isLongitude = false;
  const LocationCoordinate2D coordinate{words.value(2).toDouble(&isLatitude), words.value(3).toDouble(&isLongitude)};
  if (words.size() != 4 || !isLatitude || !isLongitude) return "error\tcoordinates wanted";
  const auto [target, point] = widgetOverCoordinate(*peer, *map, coordinate);
  if (target == nullptr) return "error\tthe place is not shown";
  return later([target = QPointer<QWidget>(target), point = point] {
    if (target != nullptr) sendClick(target, point);
  });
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
  if (command == "defaults" && words.size() == 3) {
    const std::optional<DefaultsValue> value = defaultsValueOf(words[2]);
    if (!value) return "error\tnot a JSON number, text, boolean or list";
    UserDefaults::standard().set(words[1].toStdString(), *value);
    return "ok";
  }
  if (command == "probe" && words.size() == 2) {
    const std::optional<std::string> text = AutomationProbes::read(words[1].toStdString());
    return text ? "ok\t" + escaped(QString::fromStdString(*text)) : "error\tno such probe";
  }
  if (command == "screenshot" && words.size() == 2) {
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr && !shownWindows().empty()) window = shownWindows().front();
    if (window == nullptr) return "error\tno window is shown";
    return window->grab().save(words[1], "PNG") ? "ok" : "error\tthe picture could not be saved";
  }
  if (command == "focus") return focusAnswer();
  if ((command == "press" || command == "keydown" || command == "keyup") && words.size() == 2) {
    const QKeySequence keys = QKeySequence::fromString(words[1]);
    // The modifier alone ("Alt") names no sequence.
    std::vector<QKeyCombination> combinations;
    if (words[1] == "Alt") combinations.emplace_back(Qt::Key_Alt);
    for (int i = 0; i < keys.count(); ++i) combinations.push_back(keys[i]);
    if (combinations.empty()) return "error\tunknown keys";
    return later([command, combinations] {
      for (const QKeyCombination& combination : combinations) {
        if (command != "keyup") deliverKey(QEvent::KeyPress, combination, typedText(combination));
        if (command != "keydown") deliverKey(QEvent::KeyRelease, combination, typedText(combination));
      }
    });
  }
  if (command == "write" && words.size() == 2) {
    return later([text = words[1]] {
      for (const QChar c : text) {
        const QKeyCombination combination(static_cast<Qt::Key>(c.toUpper().unicode()));
        deliverKey(QEvent::KeyPress, combination, QString(c));
        deliverKey(QEvent::KeyRelease, combination, QString(c));
      }
    });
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
    // The column by its index or its identifier; a cell without text answers its tooltip.
    bool isIndex = false;
    std::optional<int> column = words[3].toInt(&isIndex);
    if (!isIndex) column = table->columnWithIdentifier(words[3].toStdString());
    const View* cell = column ? table->viewAtColumn(*column, words[2].toInt()) : nullptr;
    if (cell == nullptr) return "error\tthe cell is not shown";
    const QString text = shownText(*cell);
    return "ok\t" + escaped(text.isEmpty() ? QString::fromStdString(cell->toolTip()) : text);
  }
  if (command == "selected" && table != nullptr) return "ok\t" + QString::number(table->selectedRow());
  if (command == "clickrow" && words.size() == 3 && table != nullptr) {
    const int row = words[2].toInt();
    if (row < 0 || row >= table->numberOfRows()) return "error\tno such row";
    return later([peer = peer, table = table, row] { clickRow(peer, table, row); });
  }
  if (command == "click") return later([view] { clickAt(view); });
  if (command == "map" || command == "mapclick") return answerForMap(words, view);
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
  // The folder must be ours alone: anyone else who could reach the socket could drive the program.
  if (!isPrivateFolder(path.left(path.lastIndexOf('/')).toStdString(), &why)) {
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
