#include "platform/qt/QtMenus.h"

#include "platform/qt/PeerWidget.h"
#include "platform/qt/QtConversions.h"

namespace pellora::platform {

void fillQMenu(QMenu& shown, const std::shared_ptr<Menu>& menu, std::size_t first, std::function<void(int)> chose) {
  shown.clear();
  const auto& items = menu->items();
  for (std::size_t i = first; i < items.size(); ++i) {
    const auto& item = items[i];
    if (item->isSeparatorItem()) {
      shown.addSeparator();
      continue;
    }
    if (const auto& submenu = item->submenu()) {
      QMenu* sub = shown.addMenu(toQString(item->title()));
      sub->setEnabled(item->isEnabled());
      QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, submenu] {
        submenu->menuWillOpen();
        fillQMenu(*sub, submenu);
      });
      continue;
    }
    QAction* action = shown.addAction(toQString(item->title()));
    action->setEnabled(item->isEnabled());
    if (item->state() != ControlStateValue::off) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    const std::weak_ptr<MenuItem> weakItem = item;
    const int index = static_cast<int>(i);
    QObject::connect(action, &QAction::triggered, action, [weakItem, index, chose] {
      if (chose) return chose(index);
      if (auto chosen = weakItem.lock()) chosen->performAction();
    });
  }
}

void QtMenuPresenter::popUp(const std::shared_ptr<Menu>& menu, View& view, Point point) {
  PeerWidget* widget = PeerWidget::of(view);
  if (widget == nullptr) return;
  auto* shown = new QMenu(widget);
  shown->setAttribute(Qt::WA_DeleteOnClose);
  menu->menuWillOpen();
  fillQMenu(*shown, menu);
  shown->popup(widget->mapToGlobal(widget->widgetPoint(point).toPoint()));
}

}  // namespace pellora::platform
