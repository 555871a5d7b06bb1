#include "platform/qt/QtMainMenuBar.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtMenus.h"

namespace pellora::platform {

QMenuBar* makeMainMenuBar(const std::shared_ptr<Menu>& mainMenu) {
  auto* bar = new QMenuBar();
  // Our own bar in the window, also where the desktop offers a global one.
  bar->setNativeMenuBar(false);
  for (const auto& top : mainMenu->items()) {
    const std::shared_ptr<Menu> submenu = top->submenu();
    if (submenu == nullptr || top->isHidden()) continue;
    QMenu* shown = bar->addMenu(toQString(top->title()));
    QObject::connect(shown, &QMenu::aboutToShow, shown, [shown, weak = std::weak_ptr<Menu>(submenu)] {
      const auto menu = weak.lock();
      if (menu == nullptr) return;
      menu->menuWillOpen();
      fillQMenu(*shown, menu);
      for (QAction* action : shown->actions()) action->setMenuRole(QAction::NoRole);
    });
    QObject::connect(shown, &QMenu::aboutToHide, shown, [weak = std::weak_ptr<Menu>(submenu)] {
      if (const auto menu = weak.lock()) menu->menuDidClose();
    });
  }
  return bar;
}

}  // namespace pellora::platform
