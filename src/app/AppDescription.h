#pragma once
// What the application says of itself: its name, the addresses of its pages and update feed (an
// empty address: nothing offers it), the news triggers it declares and whether its main menu has
// the standard menus the facades add to.
#include <set>
#include <string>

#include "app/NewsTrigger.h"

namespace pellora {

struct AppDescription {
  std::string productName;
  std::string updateFeedURL;
  std::string websiteURL;  // the help pages
  std::string troubleshootingURL;
  std::string contactURL;
  std::set<NewsTrigger> supportedNewsTriggers;
  bool hasStandardMenus = true;
};

}  // namespace pellora
