/*
 * Splits each submenu of the main menu into runs of items between separators. Each run is filed
 * under a group name taken from its first item's title, using a table of English, French and
 * German titles. Groups can then be looked up by name. A new group can be inserted into the menu
 * right after an existing one and registered under its own name.
 */
#include "app/MenuItemManager.h"

#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace pellora {

namespace {
enum class Match { exactly, contains, beginsWith };

struct Rule {
  const char* name;  // null: the title itself
  std::vector<std::pair<Match, std::string_view>> titles;
};

// In order: the exact rules first, so that "Symbolleiste ausblenden" names a View group, not a Hide group.
const std::vector<Rule>& rules() {
  using enum Match;
  static const std::vector<Rule> table{
      {"FileNew", {{exactly, "New"}, {exactly, "Nouveau"}, {exactly, "Neu"}}},
      {"FileClose", {{exactly, "Close"}, {exactly, "Fermer"}, {exactly, "Schließen"}}},
      {"EditCut", {{exactly, "Cut"}, {exactly, "Couper"}, {exactly, "Ausschneiden"}}},
      {"EditFind", {{exactly, "Find"}, {exactly, "Rechercher"}, {exactly, "Suchen"}}},
      {"EditUndo", {{exactly, "Undo"}, {exactly, "Annuler"}, {exactly, "Wiederrufen"}}},
      {"WindowBringAllToFront",
       {{exactly, "Bring All to Front"}, {exactly, "Ramener tout au premier plan"}, {exactly, "Alle nach vorne bringen"}}},
      {"WindowMinimize", {{exactly, "Minimize"}, {exactly, "Placer dans le Dock"}, {exactly, "Im Dock ablegen"}}},
      {"EditStartDictation", {{exactly, "Start Dictation"}}},
      {"FormatFont", {{exactly, "Font"}, {exactly, "Police"}, {exactly, "Schrift"}}},
      {"FormatText", {{exactly, "Text"}, {exactly, "Texte"}}},
      {"View",
       {{exactly, "Show Toolbar"},
        {exactly, "Hide Toolbar"},
        {exactly, "Afficher la barre d'outil"},
        {exactly, "Symbolleiste ausblenden"},
        {exactly, "Symbolleiste einblenden"}}},
      {"About", {{contains, "About "}, {beginsWith, "À propos de "}, {beginsWith, "Über "}}},
      {"Preferences", {{contains, "Preferences"}, {contains, "Préférences"}, {contains, "Einstellungen"}}},
      {"Hide", {{contains, "Hide "}, {contains, "Masquer"}, {contains, " ausblenden"}}},
      {"Quit", {{contains, "Quit "}, {contains, "Quitter"}, {contains, "Beenden"}}},
      {"Help", {{contains, " Help"}, {beginsWith, "Aide "}, {contains, "Hilfe"}}},
      {"EditStartDictation", {{contains, "Start Dictation"}}},
      {"FilePrint", {{contains, "Page Setup"}}},
  };
  return table;
}

// Compares the whole title, any substring or a prefix, according to the match kind.
bool matches(std::string_view title, Match match, std::string_view text) {
  switch (match) {
    case Match::exactly:
      return title == text;
    case Match::contains:
      return title.find(text) != std::string_view::npos;
    case Match::beginsWith:
      return title.starts_with(text);
  }
  return false;
}
}  // namespace

std::string MenuItemManager::groupName(const std::string& title) {
  // The first rule with any matching title wins: "Quit MyApp" contains "Quit " and names the Quit
  // group. A title that no rule matches is its own group name. A title that contains "Start
  // Dictation" without equalling it reaches only the later contains rule.
  for (const Rule& rule : rules()) {
    for (const auto& [match, text] : rule.titles) {
      if (matches(title, match, text)) return rule.name;
    }
  }
  return title;
}

MenuItemManager::MenuItemManager(const std::shared_ptr<platform::Menu>& mainMenu) {
  if (mainMenu == nullptr) return;
  for (const auto& top : mainMenu->items()) {
    if (top->submenu() == nullptr) continue;
    // Starts with one empty run, and each separator opens a new one, so leading, trailing or
    // doubled separators leave empty runs, which are skipped below.
    std::vector<std::vector<std::shared_ptr<platform::MenuItem>>> runs(1);
    for (const auto& item : top->submenu()->items()) {
      if (item->isSeparatorItem()) {
        runs.emplace_back();
      } else {
        runs.back().push_back(item);
      }
    }
    for (auto& run : runs) {
      if (run.empty()) continue;
      const std::string name = groupName(run.front()->title());
      // A later run with the same group name replaces the earlier one in the map.
      menuItemGroups[name] = std::make_shared<MenuItemGroup>(std::move(run));
    }
  }
}

std::shared_ptr<MenuItemGroup> MenuItemManager::group(const std::string& name) const {
  const auto found = menuItemGroups.find(name);
  // Null when no group has that name.
  return found != menuItemGroups.end() ? found->second : nullptr;
}

void MenuItemManager::addMenuItemGroupAfterExistingGroup(const MenuItemGroup& existingGroup,
                                                         std::shared_ptr<MenuItemGroup> newGroup,
                                                         const std::string& withName) {
  menuItemGroups[withName] = newGroup;
  if (existingGroup.items.empty() || existingGroup.items.front()->menu() == nullptr) {
    platform::fatal("the existing menu item group is in no menu");
  }
  platform::Menu& menu = *existingGroup.items.front()->menu();
  // The new items go into the existing group's menu just after its last item, in their own order:
  // after a group at indices 3 to 5 they land at 6, 7 and so on.
  std::size_t index = static_cast<std::size_t>(menu.indexOfItem(existingGroup.items.back().get()) + 1);
  for (const auto& item : newGroup->items) menu.insertItem(item, index++);
}

}  // namespace pellora
