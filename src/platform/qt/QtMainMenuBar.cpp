#include "platform/qt/QtMainMenuBar.h"

#include <QSet>
#include <QShortcut>

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtMenus.h"

namespace pellora::platform {

namespace {
// The title with its first letter that no earlier title of the same menu took marked as the
// mnemonic ("&File"): Alt and that letter opens or chooses it. An ampersand of the title stays one.
QString withMnemonic(const QString& title, QSet<QChar>& taken) {
  QString text = title;
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    const QChar letter = text[i].toLower();
    if (!letter.isLetterOrNumber() || taken.contains(letter)) continue;
    taken.insert(letter);
    return text.insert(i, QLatin1Char('&'));
  }
  return text;
}

void giveMnemonics(const QList<QAction*>& actions) {
  QSet<QChar> taken;
  for (QAction* action : actions) {
    if (!action->isSeparator()) action->setText(withMnemonic(action->text(), taken));
  }
}
}  // namespace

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
      giveMnemonics(shown->actions());
      for (QAction* action : shown->actions()) action->setMenuRole(QAction::NoRole);
    });
    QObject::connect(shown, &QMenu::aboutToHide, shown, [weak = std::weak_ptr<Menu>(submenu)] {
      if (const auto menu = weak.lock()) menu->menuDidClose();
    });
  }
  giveMnemonics(bar->actions());
  // F10 opens the first menu, as on the Linux desktops.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar);
  f10->setContext(Qt::WindowShortcut);
  QObject::connect(f10, &QShortcut::activated, bar, [bar] {
    if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().constFirst());
  });
  return bar;
}

}  // namespace pellora::platform
