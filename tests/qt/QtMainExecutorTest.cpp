#include "platform/qt/QtMainExecutor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/MainQueue.h"

using namespace pellora::platform;

TEST(QtMainExecutor, RunsMainQueueWorkOnTheEventLoopInOrder) {
  MainQueue::install(std::make_shared<QtMainExecutor>(QCoreApplication::instance()));
  std::vector<int> order;
  QEventLoop loop;
  MainQueue::asyncAfter(0.02, [&] {
    order.push_back(4);
    loop.quit();
  });
  auto cancelled = MainQueue::asyncAfter(0.01, [&] { order.push_back(99); });
  cancelled->cancel();
  MainQueue::async([&] { order.push_back(1); });
  std::thread worker([&] { MainQueue::async([&] { order.push_back(MainQueue::isMainThread() ? 3 : -3); }); });
  worker.join();
  MainQueue::async([&] { order.push_back(2); });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  // Work from the worker thread was posted before 2, so it runs first.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 4}));
}

TEST(QtMainExecutor, WorkPostedOnceItsContextIsGoneIsDroppedAtOnce) {
  auto context = std::make_unique<QObject>();
  QtMainExecutor executor(context.get());
  context.reset();
  auto token = std::make_shared<int>();
  const std::weak_ptr<int> held = token;
  executor.post([token = std::move(token)] { ADD_FAILURE() << "ran without its context"; });
  EXPECT_TRUE(held.expired());
  QCoreApplication::processEvents();
}
