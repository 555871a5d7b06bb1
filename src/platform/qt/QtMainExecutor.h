#pragma once
// The main-queue executor of the program: posts work to the Qt event loop of the main thread.
// Made and installed by runApplication once the QApplication exists.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/core/MainExecutor.h"

namespace pellora::platform {

class QtMainExecutor : public MainExecutor {
 public:
  // Made on the main thread; `context` lives there. Work posted after it is gone is dropped.
  explicit QtMainExecutor(QObject* context);
  ~QtMainExecutor() override;
  void post(std::function<void()> work) override;
  void postAfter(double seconds, std::function<void()> work) override;

 private:
  // The posted work waits here, not inside Qt's events: Qt deletes the events still queued when
  // the application goes while it holds its event-list lock, and work that lets go of a view
  // posts an event there (a deadlock). The work also crosses threads only through this mutex,
  // which ThreadSanitizer sees, and not through Qt's event queue, which it does not.
  struct Pending {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
  };
  class WakeUp;

  QPointer<QObject> context_;
  const std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
  QPointer<WakeUp> wakeUp_;
  const QEvent wakeUpEvent_{QEvent::User};  // an event with nothing of ours, copied for each post
};

}  // namespace pellora::platform
