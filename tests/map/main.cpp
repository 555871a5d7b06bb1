// Test main for the map's pictures: an offscreen QApplication, made after the platform is chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/core/BackgroundWork.h"
#include "platform/qt/Application.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  pellora::platform::installQtPlatform();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Work still drawing pictures in the background must not meet the application torn down.
  pellora::platform::waitForBackgroundWorkToEnd(std::chrono::seconds(10));
  return result;
}
