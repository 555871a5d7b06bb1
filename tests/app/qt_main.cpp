// Test main for the shell's Qt side: an offscreen QApplication with the Qt platform and the
// application backends installed, as the program has them; settings in a temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/BackgroundWork.h"
#include "platform/qt/Application.h"
#include "platform/qt/QtApplicationBackend.h"

namespace {
std::filesystem::path settings;
}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-shell-qt-XXXXXX").string();
  settings = ::mkdtemp(pattern.data());
  ::setenv("PELLORA_DEFAULTS", (settings / "defaults.json").c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(settings); });
  QApplication app(argc, argv);
  pellora::platform::installQtPlatform();
  pellora::platform::installQtApplication();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Work still drawing pictures in the background must not meet the application torn down.
  pellora::platform::waitForBackgroundWorkToEnd(std::chrono::seconds(10));
  return result;
}
