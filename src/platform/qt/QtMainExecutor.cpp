#include "platform/qt/QtMainExecutor.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <cmath>

namespace pellora::platform {

void QtMainExecutor::post(std::function<void()> work) {
  if (!context_) return;
  QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
}

void QtMainExecutor::postAfter(double seconds, std::function<void()> work) {
  const int milliseconds = seconds > 0 ? static_cast<int>(std::ceil(seconds * 1000.0)) : 0;
  // QTimer::singleShot must be called on the context's thread to start there.
  post([context = context_, milliseconds, work = std::move(work)]() mutable {
    if (context) QTimer::singleShot(milliseconds, Qt::PreciseTimer, context.data(), std::move(work));
  });
}

}  // namespace pellora::platform
