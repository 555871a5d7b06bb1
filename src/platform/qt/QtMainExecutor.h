#pragma once
// The main-queue executor of the program: posts work to the Qt event loop of the main thread.
// Made and installed by runApplication once the QApplication exists.
#include <QObject>
#include <QPointer>

#include "platform/core/MainExecutor.h"

namespace pellora::platform {

class QtMainExecutor : public MainExecutor {
 public:
  // `context` lives on the main thread; work posted after it is gone is dropped.
  explicit QtMainExecutor(QObject* context) : context_(context) {}
  void post(std::function<void()> work) override;
  void postAfter(double seconds, std::function<void()> work) override;

 private:
  QPointer<QObject> context_;
};

}  // namespace pellora::platform
