#include "platform/qt/QtMainExecutor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/MainQueue.h"

using namespace pellora::platform;

TEST(QtMainExecutor, RunsMainQueueWorkOnTheEventLoopInOrder) {
  MainQueue::install(std::make_shared<QtMainExecutor>(QCoreApplication::instance()));
  std::vector<int> order;
  QEventLoop loop;
  // The loop ends once all four have run: the delayed one may come due before the loop runs.
  const auto ran = [&](int work) {
    order.push_back(work);
    if (order.size() == 4) loop.quit();
  };
  MainQueue::asyncAfter(0.02, [&] { ran(4); });
  auto cancelled = MainQueue::asyncAfter(0.01, [&] { ran(99); });
  cancelled->cancel();
  MainQueue::async([&] { ran(1); });
  std::thread worker([&] { MainQueue::async([&] { ran(MainQueue::isMainThread() ? 3 : -3); }); });
  worker.join();
  MainQueue::async([&] { ran(2); });
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_EQ(order.size(), 4u);
  // Work from the worker thread was posted before 2, so it runs first; the fourth is the delayed one.
  std::vector<int> posted;
  std::copy_if(order.begin(), order.end(), std::back_inserter(posted), [](int work) { return work != 4; });
  EXPECT_EQ(posted, (std::vector<int>{1, 3, 2}));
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
