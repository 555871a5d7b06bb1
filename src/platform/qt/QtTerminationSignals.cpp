#include "platform/qt/QtTerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/ui/Application.h"

namespace pellora::platform {

namespace {
// The handler only writes the signal's number into the pipe the event loop watches.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;

void onTerminationSignal(int number) {
  if (signalled != 0) {
    std::signal(number, SIG_DFL);
    std::raise(number);
    return;
  }
  signalled = 1;
  const auto byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}
}  // namespace

void installTerminationSignals() {
  if (signalPipe[0] >= 0) return;
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    platformLog("Cannot watch for termination signals: no pipe");
    return;
  }
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    unsigned char number = 0;
    while (::read(signalPipe[0], &number, 1) == 1) {
      printLine("Quit requested by signal " + std::to_string(number));
      Application::shared().terminate();
    }
  });
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
}

}  // namespace pellora::platform
