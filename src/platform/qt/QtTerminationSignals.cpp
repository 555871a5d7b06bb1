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
volatile std::sig_atomic_t received = 0;
volatile std::sig_atomic_t endAtOnce = 0;

void endAsTheSignalWould(int number) {
  std::signal(number, SIG_DFL);
  std::raise(number);
}

void onTerminationSignal(int number) {
  // Nobody is left to read the pipe, or the event loop did not answer the second signal.
  if (endAtOnce != 0 || received >= 2) {
    endAsTheSignalWould(number);
    return;
  }
  received = received + 1;
  const auto byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void handle(int number) {
  static int handled = 0;
  if (++handled == 1) {
    platformLog("Quit requested by signal " + std::to_string(number));
    Application::shared().terminateUnattended();
    return;
  }
  platformLog("Ending at once on a second signal " + std::to_string(number));
  // The sources are forgotten and the settings saved; writes still running are not waited for.
  Application::shared().sendWillTerminate();
  endAsTheSignalWould(number);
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
    while (::read(signalPipe[0], &number, 1) == 1) handle(number);
  });
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
}

void terminationSignalsEndAtOnce() { endAtOnce = 1; }

}  // namespace pellora::platform
