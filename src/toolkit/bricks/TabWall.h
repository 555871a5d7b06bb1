#pragma once
// A tab view without tabs whose pages are walls, switched by code. Pages are identified 0, 1, 2 …
// in the order they were made, and are never removed.
#include <map>
#include <memory>

#include "platform/ui/TabView.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

class TabWall : public platform::TabView {
 public:
  explicit TabWall(const platform::Rect& frame = platform::Rect());
  std::string_view className() const override { return "TabWall"; }

  // A new page: a wall pinned to the edges of a new item's view.
  std::shared_ptr<Wall> createNewWall();
  // Shows the wall's page; a wall that is not a page here does nothing.
  void switchToWall(const Wall& wall);

  const std::map<const Wall*, std::shared_ptr<platform::TabViewItem>>& contentWallToTabViewItemDict() const {
    return contentWallToTabViewItemDict_;
  }

 private:
  std::map<const Wall*, std::shared_ptr<platform::TabViewItem>> contentWallToTabViewItemDict_;
};

}  // namespace pellora
