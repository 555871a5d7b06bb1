/*
 * Routes main-thread work to one installed MainExecutor. The executor is held behind a mutex and
 * is created as a PumpedMainExecutor if none was installed when it is first asked for. Delayed
 * work is wrapped in a WorkItem whose perform is what gets posted. sync waits on a promise unless
 * it is already on the main thread.
 */
#include "platform/core/MainQueue.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <future>
#include <mutex>

#include "platform/core/PumpedMainExecutor.h"

namespace pellora::platform {
namespace {
std::mutex& executorMutex() {
  static auto* mutex = new std::mutex();  // kept to the end: other threads may post during exit
  return *mutex;
}

// Heap-allocated and never freed, like the mutex, so posting during exit still finds it.
std::shared_ptr<MainExecutor>& installedExecutor() {
  static auto* executor = new std::shared_ptr<MainExecutor>();
  return *executor;
}
}  // namespace

void MainQueue::install(std::shared_ptr<MainExecutor> executor) {
  std::lock_guard lock(executorMutex());
  installedExecutor() = std::move(executor);
}

std::shared_ptr<MainExecutor> MainQueue::executor() {
  std::lock_guard lock(executorMutex());
  auto& executor = installedExecutor();
  // First use without an install creates the default executor; a later install replaces it for
  // later calls.
  if (!executor) executor = std::make_shared<PumpedMainExecutor>();
  return executor;
}

void MainQueue::async(std::function<void()> work) { executor()->post(std::move(work)); }

void MainQueue::async(std::shared_ptr<WorkItem> item) {
  executor()->post([item = std::move(item)] { item->perform(); });
}

std::shared_ptr<WorkItem> MainQueue::asyncAfter(double seconds, std::function<void()> work) {
  auto item = WorkItem::make(std::move(work));
  asyncAfter(seconds, item);
  return item;
}

void MainQueue::asyncAfter(double seconds, std::shared_ptr<WorkItem> item) {
  executor()->postAfter(seconds, [item = std::move(item)] { item->perform(); });
}

bool MainQueue::isMainThread() {
  // A thread's identity never changes: asked once per thread.
  thread_local const bool isMain = static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
  return isMain;
}

void MainQueue::syncVoid(const std::function<void()>& work) {
  // Running inline here avoids waiting on work that only this same thread could run.
  if (isMainThread()) {
    work();
    return;
  }
  std::promise<void> done;
  // Capturing by reference holds because this thread blocks below until set_value has run.
  executor()->post([&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

}  // namespace pellora::platform
