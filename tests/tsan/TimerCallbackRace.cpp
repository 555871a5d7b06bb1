// A worker thread writes an int that a Qt timer's callback then reads on the main thread, with
// nothing ordering the two: a real race, which ThreadSanitizer must report under the project's
// suppressions although the reading stack runs through Qt's event loop.
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <thread>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  int value = 0;
  // Relaxed: it tells the timer that the write is done without ordering it for the sanitizer.
  std::atomic<bool> written{false};
  std::thread worker([&] {
    value = 42;
    written.store(true, std::memory_order_relaxed);
  });
  int seen = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!written.load(std::memory_order_relaxed)) return;
    seen = value;
    QCoreApplication::quit();
  });
  timer.start(1);
  QCoreApplication::exec();
  worker.join();
  return seen == 42 ? 0 : 1;
}
