// The main loop services timers in nested loops, so a timer keeps firing while a menu tracks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

#include "platform/core/MainQueue.h"
#include "platform/qt/QtMainExecutor.h"
#include "toolkit/variables/SmartTimerWrapper.h"

using namespace pellora;

TEST(SmartTimerWrapper, KeepsFiringWhileAMenuIsOpen) {
  platform::MainQueue::install(std::make_shared<platform::QtMainExecutor>(QCoreApplication::instance()));
  QMenu menu;
  menu.addAction("Open…");
  // The menu closes after five ticks heard while it is open, however slowly they come.
  int ticksWhileOpen = 0;
  auto wrapper = SmartTimerWrapper::wrapTimer(0.01, true, [&](platform::RepeatingTimer&) {
    if (menu.isVisible() && ++ticksWhileOpen == 5) menu.close();
  });
  // A timer that stopped firing must not hold the test up for ever.
  QTimer::singleShot(60000, &menu, [&] { menu.close(); });
  menu.exec(QPoint(10, 10));  // tracks in a nested loop until closed

  wrapper->timer->invalidate();
  EXPECT_GE(ticksWhileOpen, 5);
}
