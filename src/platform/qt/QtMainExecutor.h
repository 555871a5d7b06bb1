#pragma once
// The main-queue executor of the program: posts work to the Qt event loop of the main thread.
// Made and installed by runApplication once the QApplication exists.
#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/core/MainExecutor.h"

namespace pellora::platform {

class QtMainExecutor : public MainExecutor {
 public:
  // `context` lives on the main thread; work posted after it is gone is dropped.
  explicit QtMainExecutor(QObject* context) : context_(context) {}
  void post(std::function<void()> work) override;
  void postAfter(double seconds, std::function<void()> work) override;

 private:
  // The posted work waits here, not inside Qt's events: Qt deletes the events still queued when
  // the application goes while it holds its event-list lock, and work that lets go of a view
  // posts an event there (a deadlock). Each event only tells the executor to run its next work.
  struct Pending {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
  };
  static void runNext(Pending& pending);

  QPointer<QObject> context_;
  const std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

}  // namespace pellora::platform
