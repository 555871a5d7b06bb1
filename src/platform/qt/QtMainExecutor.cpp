#include "platform/qt/QtMainExecutor.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <cmath>

namespace pellora::platform {

void QtMainExecutor::post(std::function<void()> work) {
  if (!context_) return;
  {
    std::lock_guard lock(pending_->mutex);
    pending_->work.push_back(std::move(work));
  }
  QMetaObject::invokeMethod(
      context_,
      [pending = std::weak_ptr(pending_)] {
        if (const auto alive = pending.lock()) runNext(*alive);
      },
      Qt::QueuedConnection);
}

void QtMainExecutor::runNext(Pending& pending) {
  std::function<void()> work;
  {
    std::lock_guard lock(pending.mutex);
    if (pending.work.empty()) return;
    work = std::move(pending.work.front());
    pending.work.pop_front();
  }
  work();
}

void QtMainExecutor::postAfter(double seconds, std::function<void()> work) {
  const int milliseconds = seconds > 0 ? static_cast<int>(std::ceil(seconds * 1000.0)) : 0;
  // QTimer::singleShot must be called on the context's thread to start there.
  post([context = context_, milliseconds, work = std::move(work)]() mutable {
    if (context) QTimer::singleShot(milliseconds, Qt::PreciseTimer, context.data(), std::move(work));
  });
}

}  // namespace pellora::platform
