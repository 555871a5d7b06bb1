#pragma once
// Our menus on real Qt menus: filled from the menu's items just before they show (after the
// menu's will-open hook), an item chosen by the user running its closure.
#include <QMenu>
#include <functional>
#include <memory>

#include "platform/ui/Menu.h"

namespace pellora::platform {

// A menu taller than the screen stays on it and scrolls, instead of running off its edge.
void makeScrollable(QMenu& menu);

// Fills `shown` from the menu's items from `first` on. A chosen item of the top level goes to
// `chose` with its index when given, else runs itself; items of submenus run themselves.
void fillQMenu(QMenu& shown, const std::shared_ptr<Menu>& menu, std::size_t first = 0,
               std::function<void(int index)> chose = {});

// Context menus and menus popped up at a point, shown without waiting for the choice; the menu
// hears when it closes.
class QtMenuPresenter : public MenuPresenter {
 public:
  void popUp(const std::shared_ptr<Menu>& menu, View& view, Point point,
             const std::shared_ptr<MenuItem>& positioningItem = nullptr) override;
};

}  // namespace pellora::platform
