#include "platform/qt/QtMainExecutor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cmath>

namespace pellora::platform {

// Lives on the main thread beside the context; each event posted to it runs the next work.
class QtMainExecutor::WakeUp : public QObject {
 public:
  WakeUp(QObject* context, std::weak_ptr<Pending> pending) : QObject(context), pending_(std::move(pending)) {}

 protected:
  void customEvent(QEvent* /*event*/) override {
    const auto pending = pending_.lock();
    if (!pending) return;
    std::function<void()> work;
    {
      std::lock_guard lock(pending->mutex);
      if (pending->work.empty()) return;
      work = std::move(pending->work.front());
      pending->work.pop_front();
    }
    work();
  }

 private:
  const std::weak_ptr<Pending> pending_;
};

QtMainExecutor::QtMainExecutor(QObject* context) : context_(context) {
  if (context != nullptr) wakeUp_ = new WakeUp(context, pending_);
}

QtMainExecutor::~QtMainExecutor() {
  if (wakeUp_) wakeUp_->deleteLater();
}

void QtMainExecutor::post(std::function<void()> work) {
  if (!wakeUp_) return;
  {
    std::lock_guard lock(pending_->mutex);
    pending_->work.push_back(std::move(work));
  }
  // Qt's own clone makes the event, so that nothing of ours crosses in Qt's queue: ThreadSanitizer
  // sees Qt's memory work only through what Qt allocates, and the program's event filters read
  // every event on the main thread.
  QCoreApplication::postEvent(wakeUp_, wakeUpEvent_.clone());
}

void QtMainExecutor::postAfter(double seconds, std::function<void()> work) {
  const int milliseconds = seconds > 0 ? static_cast<int>(std::ceil(seconds * 1000.0)) : 0;
  // QTimer::singleShot must be called on the context's thread to start there.
  post([context = context_, milliseconds, work = std::move(work)]() mutable {
    if (context) QTimer::singleShot(milliseconds, Qt::PreciseTimer, context.data(), std::move(work));
  });
}

}  // namespace pellora::platform
