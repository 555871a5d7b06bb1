/*
 * Parses a JSON main menu description into a Menu whose items each hold one submenu, one per
 * top-level entry. load parses the text without exceptions, checks each top-level entry, builds
 * its items through itemOf and wraps the submenu in an item carrying the same title; loadFile
 * reads the whole file and hands its text to load. Item actions and validations capture the router
 * by reference, so the router must outlive the menu.
 */
#include "platform/ui/MainMenuLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/LocalizedStrings.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Menu.h"

namespace pellora::platform {

namespace {
using nlohmann::json;

std::string titleOf(const json& entry, const std::string& productName) {
  // A missing title becomes an empty string, which still goes through localization and the
  // product-name filling.
  return filledIn(localized(entry.value("title", std::string()), "main menu item"), productName);
}

std::shared_ptr<MenuItem> itemOf(const json& entry, const std::string& productName, ActionRouter& router) {
  if (entry.value("separator", false)) return MenuItem::separatorItem();
  auto item = std::make_shared<MenuItem>(titleOf(entry, productName));
  // An absent or empty "action" string counts as no action.
  if (const std::string action = entry.value("action", std::string()); !action.empty()) {
    item->setAction([&router, action](MenuItem&) { router.send(action); });
    // The check state is set from router.isChosen before router.validate answers, so each menu
    // update refreshes both the state and the enabled flag.
    item->setValidation([&router, action](MenuItem& validated) {
      validated.setState(router.isChosen(action) ? ControlStateValue::on : ControlStateValue::off);
      return router.validate(action);
    });
  } else {
    // An item without an action validates as false, so a menu that enables its items itself shows
    // it disabled.
    item->setValidation([](MenuItem&) { return false; });
  }
  item->setKeyEquivalent(entry.value("key", std::string()));
  return item;
}
}  // namespace

std::shared_ptr<Menu> MainMenuLoader::load(const std::string& description, const std::string& productName,
                                           ActionRouter& router, std::string* message) {
  // With exceptions off, malformed text parses to a discarded value, which is not an array and so
  // takes the error path below.
  const json parsed = json::parse(description, nullptr, false);
  if (!parsed.is_array()) {
    if (message != nullptr) *message = "The main menu description is not a list of menus";
    return nullptr;
  }
  auto mainMenu = std::make_shared<Menu>("Main Menu");
  for (const json& top : parsed) {
    // One bad top-level entry fails the whole load; the menus built so far are dropped.
    if (!top.is_object() || !top.contains("items") || !top["items"].is_array()) {
      if (message != nullptr) *message = "A menu of the main menu description has no items";
      return nullptr;
    }
    const std::string title = titleOf(top, productName);
    auto submenu = std::make_shared<Menu>(title);
    for (const json& entry : top["items"]) {
      // Entries that are not objects are skipped, unlike a bad top-level entry, which fails the
      // load.
      if (entry.is_object()) submenu->addItem(itemOf(entry, productName, router));
    }
    auto holder = std::make_shared<MenuItem>(title);
    holder->setSubmenu(std::move(submenu));
    mainMenu->addItem(std::move(holder));
  }
  return mainMenu;
}

std::shared_ptr<Menu> MainMenuLoader::loadFile(const std::filesystem::path& file, const std::string& productName,
                                               ActionRouter& router, std::string* message) {
  std::ifstream in(file);
  if (!in) {
    if (message != nullptr) *message = "Cannot read " + file.string();
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return load(text.str(), productName, router, message);
}

}  // namespace pellora::platform
