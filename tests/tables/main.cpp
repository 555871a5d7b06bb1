// Test main for the item tables and the tag list: an offscreen Qt application for drawing and
// symbols, the main queue pumped by the tests, and standard defaults in a temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "platform/core/PumpedMainExecutor.h"
#include "platform/core/BackgroundWork.h"
#include "platform/qt/Application.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-tables-XXXXXX").string();
  static const std::filesystem::path folder = ::mkdtemp(pattern.data());
  std::atexit([] { std::filesystem::remove_all(folder); });
  ::setenv("PELLORA_DEFAULTS", (folder / "defaults.json").c_str(), 1);
  QApplication app(argc, argv);
  pellora::platform::installQtPlatform();
  pellora::platform::PumpedMainExecutor::install();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Work still drawing pictures in the background must not meet the application torn down.
  pellora::platform::waitForBackgroundWorkToEnd(std::chrono::seconds(10));
  return result;
}
