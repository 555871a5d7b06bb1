#pragma once
// The program's application loop: makes the Qt application and the platform, builds the main menu
// from resources/MainMenu.json, makes the delegate once, before the first event, sends the launch
// events and hands over the paths given on the command line, then runs until a quit request is
// answered. Returns the exit code.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ApplicationDelegate.h"

namespace pellora::platform {

int applicationMain(int argc, char** argv, const std::string& productName,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate);

}  // namespace pellora::platform
