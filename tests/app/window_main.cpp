// Test main for the main window: an offscreen Qt application for drawing, the settings the
// window stores in a temporary folder of their own; each test pumps the main queue itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/BackgroundWork.h"
#include "platform/qt/Application.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::unsetenv("PELLORA_APPEARANCE");
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-window-XXXXXX").string();
  static const std::filesystem::path folder = ::mkdtemp(pattern.data());
  std::atexit([] { std::filesystem::remove_all(folder); });
  ::setenv("PELLORA_DEFAULTS", (folder / "defaults.json").c_str(), 1);
  QApplication app(argc, argv);
  pellora::platform::installQtPlatform();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Work still drawing pictures in the background must not meet the application torn down.
  pellora::platform::waitForBackgroundWorkToEnd(std::chrono::seconds(10));
  return result;
}
