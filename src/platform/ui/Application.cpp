/*
 * Drives the shared application through what the event loop reports: launch, activation, files
 * handed over and quitting. terminate asks the delegate once, then finishes at once, waits for
 * replyToApplicationShouldTerminate, or drops the request. awaitingReply_ and terminating_ turn
 * repeated requests into no-ops, and willTerminateSent_ keeps will-terminate to one send. Work
 * handed over while an earlier program is awaited is held in order until earlierProgramEnded runs
 * it.
 */
#include "platform/ui/Application.h"

#include <utility>

#include "platform/core/Alert.h"
#include "platform/core/MainQueue.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Menu.h"

namespace pellora::platform {

namespace {
std::shared_ptr<ApplicationBackend>& installedBackend() {
  static std::shared_ptr<ApplicationBackend> backend;
  return backend;
}

ApplicationNotification named(const char* name) { return ApplicationNotification{name}; }
}  // namespace

Application& Application::shared() {
  static Application application;
  return application;
}

void Application::installBackend(std::shared_ptr<ApplicationBackend> backend) { installedBackend() = std::move(backend); }
ApplicationBackend* Application::backend() { return installedBackend().get(); }

void Application::reset() {
  delegate_ = nullptr;
  mainMenu_.reset();
  active_ = awaitingReply_ = terminating_ = willTerminateSent_ = waitingForEarlierProgram_ = false;
  afterEarlierProgram_.clear();
  quitBegins_ = nullptr;
  // Undoes the Alert::stopShowing of an unattended quit, so alerts show again after the reset; the
  // installed backend is kept.
  Alert::resumeShowing();
}

void Application::showMainMenu(Window& window) {
  if (mainMenu_ != nullptr && backend() != nullptr) backend()->showMainMenu(window, mainMenu_);
}

bool Application::performMainMenuKeyEquivalent(const Event& event) {
  // The local copy keeps the menu alive while its item runs, even if that item replaces the main
  // menu.
  const auto menu = mainMenu_;
  return menu != nullptr && menu->performKeyEquivalent(event);
}

void Application::arrangeInFront() {
  if (backend() != nullptr) backend()->arrangeInFront();
}

void Application::finishLaunching(std::vector<std::string> filesToOpen) {
  if (delegate_ != nullptr) delegate_->applicationWillFinishLaunching(named("ApplicationWillFinishLaunching"));
  // Did-finish-launching is queued, so it runs after this call returns. The check inside drops it
  // if the delegate was cleared or termination began in between.
  MainQueue::async([this, files = std::move(filesToOpen)] {
    if (delegate_ == nullptr || terminating_) return;
    delegate_->applicationDidFinishLaunching(named("ApplicationDidFinishLaunching"));
    if (!files.empty()) delegate_->openFiles(files);
  });
}

bool Application::openFilesOfLaterStart(const std::vector<std::string>& files) {
  if (delegate_ == nullptr || terminating_ || awaitingReply_) return false;
  if (!files.empty()) delegate_->openFiles(files);
  arrangeInFront();
  return true;
}

void Application::afterEarlierProgramEnded(std::function<void()> work) {
  if (waitingForEarlierProgram_) {
    afterEarlierProgram_.push_back(std::move(work));
  } else {
    work();
  }
}

void Application::earlierProgramEnded() {
  waitingForEarlierProgram_ = false;
  // The list is moved out before running, so work that calls afterEarlierProgramEnded again runs
  // at once (the flag is already false) instead of joining the list being run. The clear gives the
  // moved-from vector a known empty state.
  const std::vector<std::function<void()>> waiting = std::move(afterEarlierProgram_);
  afterEarlierProgram_.clear();
  for (const auto& work : waiting) work();
}

void Application::activeChanged(bool active) {
  // A repeated report sends nothing. With no delegate, active_ is not updated either.
  if (active == active_ || delegate_ == nullptr) return;
  active_ = active;
  if (active) {
    delegate_->applicationWillBecomeActive(named("ApplicationWillBecomeActive"));
    delegate_->applicationDidBecomeActive(named("ApplicationDidBecomeActive"));
  } else {
    delegate_->applicationWillResignActive(named("ApplicationWillResignActive"));
    delegate_->applicationDidResignActive(named("ApplicationDidResignActive"));
  }
}

void Application::terminate() {
  if (awaitingReply_ || terminating_) return;
  // With no delegate, the request counts as terminateNow.
  const TerminateReply reply = delegate_ != nullptr ? delegate_->applicationShouldTerminate() : TerminateReply::terminateNow;
  switch (reply) {
    case TerminateReply::terminateNow:
      quitBegins();
      finishTermination();
      break;
    case TerminateReply::terminateLater:
      // From here on terminate is ignored until the reply comes. The quit-begins work runs now,
      // not when the reply arrives.
      awaitingReply_ = true;
      quitBegins();
      break;
    case TerminateReply::terminateCancel:
      break;
  }
}

void Application::terminateUnattended() {
  Alert::stopShowing();
  terminate();
}

void Application::replyToApplicationShouldTerminate(bool shouldTerminate) {
  // A reply with no pending request is ignored. A false reply only clears the flag, so a later
  // quit request can be made.
  if (!awaitingReply_) return;
  awaitingReply_ = false;
  if (shouldTerminate) finishTermination();
}

void Application::lastWindowClosed() {
  if (delegate_ != nullptr && delegate_->applicationShouldTerminateAfterLastWindowClosed()) terminate();
}

void Application::sendWillTerminate() {
  if (willTerminateSent_) return;
  willTerminateSent_ = true;
  if (delegate_ != nullptr) delegate_->applicationWillTerminate(named("ApplicationWillTerminate"));
  // What the callbacks stored reaches the disk before the process ends.
  UserDefaults::standard().synchronize();
}

void Application::quitBegins() {
  // exchange clears the stored work before running it, so that work runs at most once, even if it
  // calls terminate again.
  if (const std::function<void()> work = std::exchange(quitBegins_, nullptr)) work();
}

void Application::finishTermination() {
  // Set before will-terminate is sent, so delegate callbacks that call terminate or
  // openFilesOfLaterStart are refused.
  terminating_ = true;
  sendWillTerminate();
  if (backend() != nullptr) backend()->exitEventLoop(0);
}

}  // namespace pellora::platform
