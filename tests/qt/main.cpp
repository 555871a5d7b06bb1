// Test main for Qt tests: an offscreen QApplication (set before it exists, see design notes) with
// the Qt platform installed, as the program has it. Settings these tests store (window frames) go to
// a temporary folder of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/BackgroundWork.h"
#include "platform/qt/Application.h"

namespace {
std::filesystem::path settings;
}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-qt-XXXXXX").string();
  settings = ::mkdtemp(pattern.data());
  ::setenv("PELLORA_DEFAULTS", (settings / "defaults.json").c_str(), 1);
  // Registered before the defaults exist, so it runs after their last save at exit.
  std::atexit([] { std::filesystem::remove_all(settings); });
  QApplication app(argc, argv);
  pellora::platform::installQtPlatform();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Work still drawing pictures in the background must not meet the application torn down.
  pellora::platform::waitForBackgroundWorkToEnd(std::chrono::seconds(10));
  return result;
}
