/*
 * Maps our menus onto QMenus. fillQMenu clears a QMenu and rebuilds it from the menu's items.
 * Submenus rebuild themselves the same way each time they open, after their own menuWillOpen hook.
 * popUp does the same for a context menu and shows it at a point without blocking. All of these
 * menus share one scrolling proxy style. A chosen item either reports its index to a callback or
 * runs its own action, and each action holds its item only weakly.
 */
#include "platform/qt/QtMenus.h"

#include <QApplication>
#include <QKeySequence>
#include <QProxyStyle>
#include <cctype>

#include "platform/qt/PeerWidget.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtFonts.h"

namespace pellora::platform {

namespace {
// The item's key equivalent as Qt writes it, shown beside the title and live while the menu shows.
QKeySequence shortcutOf(const MenuItem& item) {
  const std::string& key = item.keyEquivalent();
  // Only a one-character key equivalent gives a shortcut. Empty or longer strings give an empty
  // sequence, which fillQMenu leaves unset.
  if (key.size() != 1) return {};
  const unsigned char c = static_cast<unsigned char>(key[0]);
  Qt::KeyboardModifiers modifiers;
  const std::uint32_t mask = item.keyEquivalentModifierMask();
  if (mask & modifierFlag::command) modifiers |= Qt::ControlModifier;
  if (mask & modifierFlag::option) modifiers |= Qt::AltModifier;
  if (mask & modifierFlag::control) modifiers |= Qt::MetaModifier;
  // An uppercase letter implies Shift even without the shift flag: "A" with the command flag
  // becomes Ctrl+Shift+A.
  if ((mask & modifierFlag::shift) || std::isupper(c)) modifiers |= Qt::ShiftModifier;
  // Carriage return and 0x1b map to Return and Escape. Any other character is uppercased and cast
  // to Qt::Key, which matches Qt's codes for letters and digits: 'a' becomes 'A', which is
  // Qt::Key_A.
  const Qt::Key qtKey = c == '\r' ? Qt::Key_Return : c == 0x1b ? Qt::Key_Escape : static_cast<Qt::Key>(std::toupper(c));
  return QKeySequence(QKeyCombination(modifiers, qtKey));
}

// Title and font of the item: the attributed title's text and first font where it has one.
void showTitle(QAction& action, const MenuItem& item) {
  const auto& attributed = item.attributedTitle();
  // A non-empty attributed title wins over the plain title. Its font comes from the first run, so
  // front() expects such a title to have at least one run.
  action.setText(toQString(attributed && !attributed->isEmpty() ? attributed->string() : item.title()));
  if (attributed && !attributed->isEmpty()) action.setFont(toQFont(attributed->runs().front().font));
}
// The application's style, but for menus that scroll when the screen is too short for them.
class ScrollingMenuStyle : public QProxyStyle {
 public:
  // The proxy is built from the current application style's name, so menus keep that look and only
  // the scroll hint changes.
  ScrollingMenuStyle() : QProxyStyle(QApplication::style()->name()) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == QStyle::SH_Menu_Scrollable) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};
}  // namespace

void makeScrollable(QMenu& menu) {
  // QWidget::setStyle does not take ownership, so this single instance is never deleted rather
  // than freed per menu.
  static auto* style = new ScrollingMenuStyle;  // shared by every menu, kept to the end
  menu.setStyle(style);
}

void fillQMenu(QMenu& shown, const std::shared_ptr<Menu>& menu, std::size_t first, std::function<void(int)> chose) {
  // Each fill is a full rebuild, so reopening a menu picks up items added, removed or changed
  // since it last showed.
  shown.clear();
  const auto& items = menu->items();
  // Indices handed to `chose` are positions in menu->items(), counted from 0 even when `first`
  // skips leading items.
  for (std::size_t i = first; i < items.size(); ++i) {
    const auto& item = items[i];
    if (item->isSeparatorItem()) {
      shown.addSeparator();
      continue;
    }
    if (const auto& submenu = item->submenu()) {
      QMenu* sub = shown.addMenu(toQString(item->title()));
      makeScrollable(*sub);
      showTitle(*sub->menuAction(), *item);
      sub->menuAction()->setVisible(!item->isHidden());
      sub->setEnabled(item->isEnabled());
      // The submenu is filled lazily on each opening, after menuWillOpen has updated its items.
      // The lambda's shared_ptr keeps the submenu alive as long as the QMenu.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, submenu] {
        submenu->menuWillOpen();
        fillQMenu(*sub, submenu);
      });
      continue;
    }
    QAction* action = shown.addAction(QString());
    showTitle(*action, *item);
    action->setVisible(!item->isHidden());
    action->setEnabled(item->isEnabled());
    // WidgetShortcut makes the key work only while this menu widget has focus, not across the
    // application.
    if (const QKeySequence shortcut = shortcutOf(*item); !shortcut.isEmpty()) {
      action->setShortcut(shortcut);
      action->setShortcutContext(Qt::WidgetShortcut);
    }
    // Any state other than off shows as a checked item. Off items are not checkable at all.
    if (item->state() != ControlStateValue::off) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    const std::weak_ptr<MenuItem> weakItem = item;
    const int index = static_cast<int>(i);
    QObject::connect(action, &QAction::triggered, action, [weakItem, index, chose] {
      // When `chose` is given, the item's own action is not run.
      if (chose) return chose(index);
      if (auto chosen = weakItem.lock()) chosen->performAction();
    });
  }
}

void QtMenuPresenter::popUp(const std::shared_ptr<Menu>& menu, View& view, Point point,
                            const std::shared_ptr<MenuItem>& positioningItem) {
  PeerWidget* widget = PeerWidget::of(view);
  if (widget == nullptr) return;
  // Each popup is a new QMenu parented to the view's widget and deleted on close.
  auto* shown = new QMenu(widget);
  makeScrollable(*shown);
  shown->setAttribute(Qt::WA_DeleteOnClose);
  const std::weak_ptr<Menu> weakMenu = menu;
  QObject::connect(shown, &QMenu::aboutToHide, shown, [weakMenu] {
    if (auto closed = weakMenu.lock()) closed->menuDidClose();
  });
  menu->menuWillOpen();
  fillQMenu(*shown, menu);
  // The item's index doubles as the action index because fillQMenu, starting at 0, adds exactly
  // one action per item, separators and submenus included. An index of -1 or one out of range
  // gives no anchor action.
  const int index = positioningItem != nullptr ? menu->indexOfItem(positioningItem.get()) : -1;
  QAction* at = index >= 0 && index < shown->actions().size() ? shown->actions()[index] : nullptr;
  shown->popup(widget->mapToGlobal(widget->widgetPoint(point).toPoint()), at);
}

}  // namespace pellora::platform
