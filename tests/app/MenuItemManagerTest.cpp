// The main menu cut into named groups: the naming rules over English, French and German titles,
// the runs between separators, and items added after a group.
#include <gtest/gtest.h>

#include "app/MenuItemManager.h"

using namespace pellora;
using platform::Menu;
using platform::MenuItem;

namespace {
// A main menu from lists of titles; "-" is a separator.
std::shared_ptr<Menu> mainMenu(const std::vector<std::pair<std::string, std::vector<std::string>>>& menus) {
  auto main = std::make_shared<Menu>();
  for (const auto& [title, items] : menus) {
    auto top = std::make_shared<MenuItem>(title);
    // With an empty item list the top item gets no submenu, which lets a test check a menu that
    // has nothing to cut.
    if (!items.empty()) {
      auto sub = std::make_shared<Menu>(title);
      // Items keep the order given, and "-" becomes a separator item rather than an item titled
      // "-".
      for (const auto& item : items) sub->addItem(item == "-" ? MenuItem::separatorItem() : std::make_shared<MenuItem>(item));
      top->setSubmenu(sub);
    }
    main->addItem(top);
  }
  return main;
}

std::vector<std::string> titles(const Menu& menu) {
  std::vector<std::string> all;
  // Separators turn back into "-", so the result can be compared with lists written in mainMenu's
  // notation.
  for (const auto& item : menu.items()) all.push_back(item->isSeparatorItem() ? "-" : item->title());
  return all;
}
}  // namespace

TEST(MenuItemManagerTest, NamesRunsByTheirFirstTitleInEnglishFrenchAndGerman) {
  // Each pair is a title and the group name it should give. "Beenden" gives Quit, but "Pellora
  // beenden" keeps its own title, so a rule matches the whole title rather than a word inside it.
  const std::vector<std::pair<std::string, std::string>> table{
      {"New", "FileNew"}, {"Nouveau", "FileNew"}, {"Neu", "FileNew"},
      {"Close", "FileClose"}, {"Fermer", "FileClose"}, {"Schließen", "FileClose"},
      {"Cut", "EditCut"}, {"Couper", "EditCut"}, {"Ausschneiden", "EditCut"},
      {"Find", "EditFind"}, {"Rechercher", "EditFind"}, {"Suchen", "EditFind"},
      {"Undo", "EditUndo"}, {"Annuler", "EditUndo"}, {"Wiederrufen", "EditUndo"},
      {"Bring All to Front", "WindowBringAllToFront"}, {"Ramener tout au premier plan", "WindowBringAllToFront"},
      {"Alle nach vorne bringen", "WindowBringAllToFront"},
      {"Minimize", "WindowMinimize"}, {"Placer dans le Dock", "WindowMinimize"}, {"Im Dock ablegen", "WindowMinimize"},
      {"Start Dictation", "EditStartDictation"}, {"Start Dictation…", "EditStartDictation"},
      {"Font", "FormatFont"}, {"Police", "FormatFont"}, {"Schrift", "FormatFont"},
      {"Text", "FormatText"}, {"Texte", "FormatText"},
      {"Show Toolbar", "View"}, {"Hide Toolbar", "View"}, {"Afficher la barre d'outil", "View"},
      {"Symbolleiste ausblenden", "View"}, {"Symbolleiste einblenden", "View"},
      {"About Pellora", "About"}, {"À propos de Pellora", "About"}, {"Über Pellora", "About"},
      {"Preferences…", "Preferences"}, {"Préférences…", "Preferences"}, {"Einstellungen …", "Preferences"},
      {"Hide Pellora", "Hide"}, {"Masquer Pellora", "Hide"}, {"Pellora ausblenden", "Hide"},
      {"Quit Pellora", "Quit"}, {"Quitter Pellora", "Quit"}, {"Beenden", "Quit"}, {"Pellora beenden", "Pellora beenden"},
      {"Pellora Help", "Help"}, {"Aide Pellora", "Help"}, {"Pellora-Hilfe", "Help"},
      {"Page Setup…", "FilePrint"},
      // No rule: the title itself; the rules compare case and whole words as written.
      {"Settings…", "Settings…"}, {"new", "new"}, {"Open…", "Open…"}, {"Über", "Über"},
  };
  // Streaming the title into the failure message shows which row of the table failed.
  for (const auto& [title, name] : table) EXPECT_EQ(MenuItemManager::groupName(title), name) << title;
}

TEST(MenuItemManagerTest, CutsEachMenuAtSeparatorsWithoutEmptyRuns) {
  // Traced: Pellora's leading, doubled and trailing separators leave just [About] and
  // [Preferences]. Fenêtre gives [Minimize, Zoom] and [Minimize, Tile], both WindowMinimize. Aide
  // gives [Pellora-Hilfe, Tips], named Help. Empty has no submenu and gives nothing.
  const auto main = mainMenu({{"Pellora", {"-", "À propos de Pellora", "-", "-", "Préférences…", "-"}},
                              {"Empty", {}},
                              {"Fenêtre", {"Minimize", "Zoom", "-", "Minimize", "Tile"}},
                              {"Aide", {"Pellora-Hilfe", "Tips"}}});
  const MenuItemManager manager(main);
  std::map<std::string, std::size_t> sizes;
  // Copying into a std::map sorts by name, so the comparison does not depend on the order
  // menuItemGroups iterates in.
  for (const auto& [name, group] : manager.menuItemGroups) sizes[name] = group->items.size();
  EXPECT_EQ(sizes, (std::map<std::string, std::size_t>{{"About", 1}, {"Preferences", 1}, {"WindowMinimize", 2}, {"Help", 2}}));
  // The later of two runs of the same name wins.
  EXPECT_EQ(manager.group("WindowMinimize")->items.back()->title(), "Tile");
  // A null main menu is accepted and gives no groups.
  EXPECT_EQ(MenuItemManager(nullptr).menuItemGroups.size(), 0u);
}

TEST(MenuItemManagerTest, AddsAGroupRightAfterAnotherAndItemsAtAGroupsEnd) {
  const auto main = mainMenu({{"Pellora", {"About Pellora", "-", "Preferences…", "Keyboard…", "-", "Quit Pellora"}}});
  MenuItemManager manager(main);
  auto added = std::make_shared<MenuItemGroup>(
      std::vector<std::shared_ptr<MenuItem>>{MenuItem::separatorItem(), std::make_shared<MenuItem>("Check for Update…")});
  // The added group brings its own leading separator and goes after the Preferences run
  // (Preferences…, Keyboard…). The separator that already stood before Quit stays after it.
  manager.addMenuItemGroupAfterExistingGroup(*manager.group("Preferences"), added, "update now");
  // Items added at the group's end land after "Check for Update…" and before that old separator,
  // not at the end of the submenu.
  manager.group("update now")->addItemToEnd(std::make_shared<MenuItem>("Later"));
  EXPECT_EQ(titles(*main->items()[0]->submenu()),
            (std::vector<std::string>{"About Pellora", "-", "Preferences…", "Keyboard…", "-", "Check for Update…", "Later", "-",
                                      "Quit Pellora"}));
  // Three counts the group's separator as well as its two titled items.
  EXPECT_EQ(manager.group("update now")->items.size(), 3u);
}
