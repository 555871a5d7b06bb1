// Test main for the map screen's pictures: an offscreen QApplication, made after the platform is chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/qt/Application.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  pellora::platform::installQtPlatform();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
