#pragma once
// The program's application loop: makes the Qt application and the platform, builds the main menu
// from resources/MainMenu.json, makes the delegate once, before the first event, sends the launch
// events and hands over the paths given on the command line (absolute, their bytes as given), then
// runs until a quit request is answered. Qt reads no options of its own from the command line.
// Returns the exit code.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ApplicationDelegate.h"

namespace pellora::platform {

int applicationMain(const char* programName, std::vector<std::string> paths, const std::string& productName,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate);

}  // namespace pellora::platform
