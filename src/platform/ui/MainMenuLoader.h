#pragma once
// Builds the main menu from its description (resources/MainMenu.json): an array of top-level
// menus, each {"title", "items"}, an item {"title", "action", "key"} or {"separator": true}.
// Titles go through the localized-strings table as "main menu item"; "%@" in a title stands for
// the product's name. Each item sends its action through the action router, which also validates
// it. Keys are one character with Command (Ctrl here); an upper-case letter adds Shift.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace pellora::platform {

class Menu;
class ActionRouter;

class MainMenuLoader {
 public:
  // Null with a message when the text is not such a description.
  static std::shared_ptr<Menu> load(const std::string& description, const std::string& productName,
                                    ActionRouter& router, std::string* message = nullptr);
  static std::shared_ptr<Menu> loadFile(const std::filesystem::path& file, const std::string& productName,
                                        ActionRouter& router, std::string* message = nullptr);
};

}  // namespace pellora::platform
